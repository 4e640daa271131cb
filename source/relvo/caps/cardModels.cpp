// The table of card models. A new model needs a row, its class in the list of buildCardCapabilities, and topology
// files: see simulator/rack/make_topologies.py.

#include "relvo/caps/cardModels.h"

#include <string>

#include "common/status.h"
#include "platform/text/utf8.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kUnknownProductId{
    kStatusCannotHandle, {R"(objects\codegen\relvo\tBrannetCapabilitiesManagerGenerated)"}, 98};

// What the models with one type of relay have in common. Ratings hold for carrying and switching, and for DC and AC,
// unless they say otherwise.
struct tRelayType {
  // The relay types fill these by position, so the order has to agree with the headings above
  // them.
  f64 impedance, dcPower, acPower, switchingCurrent, carryCurrent, voltage;
  u32 closeSettlingTime, openSettlingTime, amountPerClosedRelay, auxiliaryValue;
};

// Filled by position as well. The relay count is stated and not computed: 7316 has 4 x 43 = 172
// crossings but 176 relays. The last two members may be left out; displayedName can then take name
// because name is declared, and so initialised, before it.
struct tCardModel {
  const char* name;
  u32 productId;
  std::array<u32, 2> alternativeProductIds;
  u32 rows, columns, relays, wires;
  f64 megahertz;
  u32 auxiliaryCount;
  tRelayType relayType;
  u32 mostCards = 6;
  const char* displayedName = name;
};

// Describes a number of equal cards joined into one matrix, in which the rows stay and the columns
// add up. Two cards of 7316 give 1W4x86M, the configuration 7316_2 and the device text
// 7316(2)/1-Wire 4x86 Matrix.
void addConfigurationOf(const tCardModel& model, u32 cards, tBrannetCapabilities& record, tStatus2& status) {
  using nQVTQXS100::fromUTF8;
  const std::string count = std::to_string(cards);
  const std::string wires = std::to_string(model.wires);
  const std::string size = std::to_string(model.rows) + "x" + std::to_string(cards * model.columns);
  // A single card has no suffix, so its configuration bears the model's plain name.
  const std::string configuration = model.name + (cards > 1 ? "_" + count : "");
  // Uses the displayed name, which differs for the emulation card: its configuration is
  // EmulationCard, its device text Emulation/1-Wire 4x32 Matrix.
  const std::string device = model.displayedName + (cards > 1 ? "(" + count + ")" : "");
  record.addConfiguration(cards, fromUTF8(wires + "W" + size + "M"), fromUTF8(configuration),
                          device + "/" + wires + "-Wire " + size + " Matrix", fromUTF8(model.name), status);
}

// Runs in the constructor of each class below. The row is copied whatever the status says; only
// adding the configurations can report a failure.
void fill(tBrannetCapabilities& record, const tCardModel& model, tStatus2& status) {
  const tRelayType& relay = model.relayType;
  // The table has megahertz, the record hertz: 10 becomes 10,000,000.
  record.bandwidth = model.megahertz * 1e6;
  record.impedance = relay.impedance;
  record.maxDCCarryPower = record.maxDCSwitchingPower = relay.dcPower;
  record.maxACCarryPower = record.maxACSwitchingPower = relay.acPower;
  // Switching and carrying have separate limits for the current, unlike those for power above. A
  // k3Watt relay switches 0.25 A but carries 0.3 A.
  record.maxDCSwitchingCurrent = record.maxACSwitchingCurrent = relay.switchingCurrent;
  record.maxDCCarryCurrent = record.maxACCarryCurrent = relay.carryCurrent;
  record.maxDCVoltage = record.maxACVoltage = relay.voltage;
  record.closeSettlingTime = relay.closeSettlingTime;
  record.openSettlingTime = relay.openSettlingTime;
  record.productId = model.productId;
  record.alternativeProductIds = model.alternativeProductIds;
  record.relaysPerCard = model.relays;
  record.rows = model.rows;
  // Stays the figure for one card; only the configurations multiply it.
  record.columnsPerCard = model.columns;
  record.banks = 1;
  record.wires = model.wires;
  record.amountPerClosedRelay = relay.amountPerClosedRelay;
  record.auxiliaryCount = model.auxiliaryCount;
  record.auxiliaryValue1 = record.auxiliaryValue2 = relay.auxiliaryValue;
  // Includes mostCards itself, so 7316 ends with six cards as 4x258, and the emulation card has
  // just one configuration.
  for (u32 cards = 1; cards <= model.mostCards; ++cards) addConfigurationOf(model, cards, record, status);
}

// Makes a class of a row. kModel is static, so a product id can be compared before any record is
// built. The class must not gain data members: buildWithOneOf returns it as a plain
// tBrannetCapabilities, which would drop them.
#define CARD_MODEL(tBuilder, ...)                                        \
  struct tBuilder : tBrannetCapabilities {                               \
    static constexpr tCardModel kModel{__VA_ARGS__};                     \
    explicit tBuilder(tStatus2& status) { fill(*this, kModel, status); } \
  };

// clang-format off
//                                     watts       amperes          settling (us)
//                             ohms  DC    AC  switch  carry  volts  close  open  load  aux
constexpr tRelayType k20Watt   {  1, 20,   20,      1,     1,   150,   500,  300,   50,   1};
constexpr tRelayType k3Watt    {  1,  3,    3,   0.25,   0.3,   100,   350,  100,   63,   1};
// The one relay type whose DC and AC power differ.
constexpr tRelayType k60Watt   {  1, 60, 62.5,      2,     2,   100,  3000, 3000,    0,   2};
constexpr tRelayType kEmulated { 75, 10,   10,      1,     1,   150,   350,  100,   50,   1};

//         class              name    product  alternatives   rows  columns  relays  wires  MHz  aux  relay type
CARD_MODEL(t7316Capabilities, "7316", 29968,  {29811, 29963},    4,      43,    176,     1,  10, 184, k20Watt)
CARD_MODEL(t7317Capabilities, "7317", 29969,  {29812, 29965},    8,      21,    176,     1,  15, 184, k20Watt)
CARD_MODEL(t7318Capabilities, "7318", 30075,  {30073, 30074},   16,       9,    160,     1,  10, 168, k20Watt)
CARD_MODEL(t7319Capabilities, "7319", 30078,  {30076, 30077},    4,      21,    176,     2,  10, 184, k20Watt)
CARD_MODEL(t7320Capabilities, "7320", 30081,  {30079, 30080},    8,       9,    160,     2,  10, 168, k20Watt)
CARD_MODEL(t7321Capabilities, "7321", 29970,  {29813, 29966},    4,      86,    348,     1,   6, 362, k3Watt)
CARD_MODEL(t7322Capabilities, "7322", 29971,  {29814, 29967},    8,      46,    376,     1,   8, 391, k3Watt)
CARD_MODEL(t7323Capabilities, "7323", 30084,  {30082, 30083},   16,      22,    368,     1,   6, 383, k3Watt)
CARD_MODEL(t7339Capabilities, "7339", 30087,  {30085, 30086},    4,      71,    288,     2,  10,  27, k60Watt)
CARD_MODEL(t7340Capabilities, "7340", 30090,  {30088, 30089},    8,      34,    280,     2,  10,  27, k60Watt)
CARD_MODEL(t7368Capabilities, "7368", 30475,  {30420,     0},    4,      84,    344,     1,   5, 362, k3Watt)
CARD_MODEL(tEmulationCardCapabilities, "EmulationCard",
                                      29896,  {  ~0u,   ~0u},    4,      32,    128,     1,  10,  32, kEmulated,
           /*mostCards=*/1, /*displayedName=*/"Emulation")
// clang-format on

template <typename tBuilder, typename... tOthers>
tBrannetCapabilities buildWithOneOf(u32 productId, tStatus2& status) {
  // Tries the classes one after another. Only the main product id selects a row: 29968 builds
  // 7316, while its alternative 29811 matches none and ends in the failure.
  if (productId == tBuilder::kModel.productId) return tBuilder(status);
  // Has to be decided at compile time, as a call with no class left would not compile.
  if constexpr (sizeof...(tOthers) > 0) return buildWithOneOf<tOthers...>(productId, status);
  // Reached when the last class does not match either. The record is then a default one, so the
  // caller has to look at the status.
  kUnknownProductId.record(status);
  return {};
}

}  // namespace

tBrannetCapabilities buildCardCapabilities(u32 productId, tStatus2& status) {
  // The main product ids in the table are all different, so the order of the classes does not
  // affect the result.
  return buildWithOneOf<t7316Capabilities, t7317Capabilities, t7318Capabilities, t7319Capabilities, t7320Capabilities,
                        t7321Capabilities, t7322Capabilities, t7323Capabilities, t7339Capabilities, t7340Capabilities,
                        t7368Capabilities, tEmulationCardCapabilities>(productId, status);
}

}  // namespace nRELVO100
