#include "common/statusCodes.h"
#include "platform/objects/tClass.h"
#include "platform/store/storageSessions.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/topology/tTopology.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"
#include "relvo/vrxWrappers/vrxClient.h"
#include "support/allocations.h"
#include "support/status.h"
#include "support/tChildProcess.h"
#include "support/tRack.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr tYZGUID kUnknownGUID{1, 2, 3, {4}};

// Every store object holds one of these, so they count all that is unreleased.
u32 countStoreReferences() {
  tStatus2 status;
  const IvrxConfigurationEZPtr configuration = getVRXConfiguration(nullptr, 0, status);
  configuration->addRef();
  return configuration->release() - 1;
}

class SwitchWrapper : public testing::Test {
 protected:
  void TearDown() override {
    EXPECT_OK(status);
    EXPECT_EQ(countStoreReferences(), 1u) << "only the process's own reference may be left";
  }

  tVRXSwitch open(const tName& name) { return tVRXSwitch(tRack::guidOf(name), status); }

  // The failure so far, which is then forgotten.
  tStatus2 failure() { return std::exchange(status, {}); }

  tNames namesOf(const std::vector<tVRXSwitch>& switches, u32 property) {
    tNames names;
    for (const tVRXSwitch& each : switches) names.push_back(each.getStringProperty(property, status));
    return names;
  }

  tRack rack;
  tStatus2 status;
};

TEST_F(SwitchWrapper, ListsTheInstalledSwitchesByFamily) {
  EXPECT_THAT(namesOf(tVRXSwitch::getInstalledSwitches(status), kPropertyDeviceIdentifier),
              ElementsAre(u"Chassis1Mod1", u"Mux1", u"Matrix1", u"Carrier1Dev1"));
}

TEST_F(SwitchWrapper, ListsModelsWithAProductNumberAndExpressOnesOnRequest) {
  rack.addClasses(R"({"name": "PXIe-1", "base": "PXI switch", "productNumber": 1},
                     {"name": "pxie-2", "base": "PXI switch", "productNumber": 2},
                     {"name": "Family", "base": "PXI switch"})");
  tNames plain = namesOf(tVRXSwitch::getSupportedSwitches(status), kPropertyDisplayName);
  tNames all = namesOf(tVRXSwitch::getSupportedSwitchesEx(status), kPropertyDisplayName);
  EXPECT_THAT(all, Not(Contains(u"Unsupported device")));
  plain.resize(5);
  all.resize(5);
  EXPECT_THAT(plain, ElementsAre(u"KESK-3448", u"PXI-6421", u"PXI-6407", u"pxie-2", u"Brannet 7316"));
  EXPECT_THAT(all, ElementsAre(u"KESK-3448", u"PXI-6421", u"PXI-6407", u"PXIe-1", u"pxie-2"));
}

TEST_F(SwitchWrapper, TellsTheFamilyOfAGUID) {
  const std::pair<tGUID, const char*> cases[] = {
      {tRack::guidOf(u"Chassis1Mod1"), "1 100"},
      {tRack::guidOf(u"Mux1"), "1 010"},
      {tRack::guidOf(u"Carrier1Dev1"), "1 001"},
      {tRack::guidOf(u"Carrier1"), "0 000"},
      {kUnknownGUID, "0 000"},
  };
  for (const auto& [guid, expected] : cases) {
    std::ostringstream answers;
    answers << tVRXSwitch::isValidSwitchGUID(guid, status) << ' ' << tVRXSwitch::isKESKSwitchGUID(guid, status)
            << tVRXSwitch::isPXISwitchGUID(guid, status) << tVRXSwitch::isBrannetSwitchGUID(guid, nullptr, status);
    EXPECT_EQ(answers.str(), expected);
  }
}

TEST_F(SwitchWrapper, RefusesWhatIsNoSwitch) {
  for (const tGUID& guid : {tRack::guidOf(u"Carrier1"), tGUID(kUnknownGUID), tGUID()}) {
    tVRXSwitch device = open(u"Mux1");
    device.initialize(guid, status);
    EXPECT_THAT(status, HasCode(-200069));
    EXPECT_THAT(failure(), IsDescribedAs(guid.isNull() ? "" : "device: " + guid.toString()));
    EXPECT_TRUE(device.isInvalid());
    device.getSwitchCapabilities(status);
    EXPECT_THAT(failure(), HasCode(-223100));
  }
}

TEST_F(SwitchWrapper, AnswersTheDevicesOwnProperties) {
  const tVRXSwitch mux = open(u"mux1");
  EXPECT_EQ(mux.getDisplayName(status), u"PXI-6421");
  EXPECT_EQ(mux.getModuleID(status), 6421u);
  EXPECT_EQ(open(u"Chassis1Mod1").getModuleID(status), 48u);
  EXPECT_EQ(mux.isPhantomDevice(status), 0u);
  EXPECT_EQ(mux.getI32Property(0x5AC00009, status), 1);
  EXPECT_EQ(mux.getI32Property(0x5AC00011, status), 1);
  EXPECT_EQ(mux.getIDriverClassName(status), "nSimulator::tSwitchDriver");
  EXPECT_EQ(mux.getIDriverInitializerClassName(status), "nRELVO100::tDriverInitializer");
  EXPECT_EQ(mux.getIDriverClientClassName(status), "nRELVO100::tDriverClient");
}

TEST_F(SwitchWrapper, IsCreatedByNameAndUsedThroughThePlatformsInterfaces) {
  const auto object = nQVVANT100::createByName<nQVHOLM100::iVRXObject>("nRELVO100::tVRXSwitch", status);
  ASSERT_TRUE(object);
  object->initialize(open(u"Matrix1").getObjectEZPtr(), status);
  const auto* const device = nQVVANT100::objectCast<nQVHOLM100::iVRXSwitch>(object.get());
  const auto& topology = device->getSwitchCapabilitiesInterface(status).getTopologyInterfaceAt(0, status);
  EXPECT_THAT(topology.getReservedForRoutingChannels(status), ElementsAre(u"r2", u"r3"));
}

TEST_F(SwitchWrapper, ReadsEachRatingFromItsOwnProperty) {
  using tCaps = tVRXSwitchCapabilities;
  const struct {
    f64 (tCaps::*get)(tStatus2&) const;
    u32 id;
    f64 value;
  } cases[] = {
      {&tCaps::getBandWidth, 0x68C00405, 10e6},
      {&tCaps::getImpedance, 0x68C00406, 50},
      {&tCaps::getMaxACCarryCurrent, 0x68C00407, 1.5},
      {&tCaps::getMaxACCarryPower, 0x68C00408, 62.5},
      {&tCaps::getMaxACSwitchingCurrent, 0x68C00409, 0.5},
      {&tCaps::getMaxACSwitchingPower, 0x68C0040A, 37.5},
      {&tCaps::getMaxACVoltage, 0x68C0040B, 125},
      {&tCaps::getMaxDCCarryCurrent, 0x68C0040C, 2},
      {&tCaps::getMaxDCCarryPower, 0x68C0040D, 60},
      {&tCaps::getMaxDCSwitchingCurrent, 0x68C0040E, 1},
      {&tCaps::getMaxDCSwitchingPower, 0x68C0040F, 30},
      {&tCaps::getMaxDCVoltage, 0x68C00410, 150},
      {&tCaps::getSettlingTimeInSeconds, 0x68C00411, 0.004},
      {&tCaps::getSettlingTimeMaximumInSeconds, 0x68C00414, 10},
      {&tCaps::getOpenSettlingTimeInSeconds, 0x68C00432, -1},
  };
  const tVRXSwitch mux = open(u"Mux1");
  const tCaps& capabilities = mux.getSwitchCapabilities(status);
  for (const auto& each : cases) {
    EXPECT_EQ((capabilities.*each.get)(status), each.value);
    EXPECT_EQ(capabilities.getF64Property(each.id, status), each.value);
  }
}

TEST_F(SwitchWrapper, SortsRelayNamesInNaturalOrder) {
  const tVRXSwitch mux = open(u"Mux1");
  mux.getSwitchCapabilities(status).setStringArrayProperty(0xE2C08419, {u"k10", u"k2", u"a"}, status);
  tNames names;
  mux.getSwitchCapabilities(status).getRelayNames(names, status);
  EXPECT_THAT(names, ElementsAre(u"a", u"k2", u"k10"));
}

TEST_F(SwitchWrapper, FindsTopologiesByNameAndIndex) {
  const tVRXSwitch mux = open(u"Mux1");
  tVRXSwitchCapabilities& capabilities = mux.getSwitchCapabilities(status);
  EXPECT_EQ(capabilities.getNumberOfTopologies(status), 2u);
  EXPECT_EQ(capabilities.getTopologyFileName(status), u"1W16x1Mux");
  const tVRXTopology& dual = capabilities.getTopology(u"1-WIRE DUAL 8X1 MUX", status);
  EXPECT_EQ(dual.getFullTopologyName(status), u"6421/1-Wire Dual 8x1 Mux");
  EXPECT_EQ(dual.getNumberOfBanks(status), 2u);
  EXPECT_EQ(dual.getNumberOfColumns(status), 8u);
  ASSERT_OK(status);

  const tVRXTopology& none = capabilities.getTopology(u"Tree", status);
  EXPECT_THAT(status, HasCode(-200198));
  EXPECT_THAT(failure(), IsDescribedAs(R"(topology: "Tree")"));
  none.getDisplayName(status);
  EXPECT_THAT(failure(), HasCode(-223100));
  capabilities.getTopologyElementAt(2, status);
  EXPECT_THAT(failure(), HasCode(-223107));
  capabilities.setDefaultTopology(u"Tree", status);
  EXPECT_THAT(failure(), HasCode(-223107));
  EXPECT_EQ(capabilities.getDefaultTopologyIndex(status), 0u);

  capabilities.setU32Property(kPropertyDefaultTopologyIndex, 2, status);
  EXPECT_THAT(capabilities.getTopologyFileName(status), IsEmpty());
  EXPECT_THAT(failure(), HasCode(-223107));
}

CHILD_ROLE(printsTheDefaultTopologyOnRequest) {
  tStatus2 status;
  const tVRXSwitch mux(tRack::guidOf(u"Mux1"), status);
  do {
    std::puts(toUTF8(mux.getSwitchCapabilities(status).getTopologyDisplayName(status)).c_str());
  } while (std::getchar() == '\n');
  return status.isFatal();
}

TEST_F(SwitchWrapper, AWriteIsSeenByASecondProcessAndChangesOnlyItsDevice) {
  rack.addObjects(R"({"name": "Mux2", "class": "PXI-6421"})");
  tChildProcess other("printsTheDefaultTopologyOnRequest");
  EXPECT_EQ(other.readLine(), "1-Wire 16x1 Mux");

  open(u"Mux1").getSwitchCapabilities(status).setDefaultTopology(u"1-Wire Dual 8x1 Mux", status);
  other.writeLine("");
  EXPECT_EQ(other.readLine(), "1-Wire Dual 8x1 Mux");
  EXPECT_EQ(other.wait(), 0);

  open(u"Mux1").getSwitchCapabilities(status).getTopologyElementAt(1, status).setSourceChannels({u"com1"}, status);
  const auto sourcesOf = [&](const tName& device, u32 topology) {
    return open(device).getSwitchCapabilities(status).getTopologyElementAt(topology, status).getSourceChannels(status);
  };
  EXPECT_THAT(sourcesOf(u"Mux1", 1), ElementsAre(u"com1"));
  EXPECT_THAT(sourcesOf(u"Mux1", 0), IsEmpty());
  EXPECT_THAT(sourcesOf(u"Mux2", 1), IsEmpty());
  EXPECT_EQ(open(u"Mux2").getSwitchCapabilities(status).getDefaultTopologyIndex(status), 0u);
}

TEST_F(SwitchWrapper, ABrannetTopologyFollowsTheCardsOfItsDevice) {
  rack.addObjects(R"({"name": "Third", "class": "QV-7316", "parent": "CARRIER1DEV1"},
                     {"name": "Bare", "class": "Brannet 7317", "parent": "Carrier1"})");
  const tVRXSwitch device = open(u"Carrier1Dev1");
  const tVRXTopology topology = device.getSwitchCapabilities(status).getTopologyElementAt(0, status);
  EXPECT_EQ(topology.getDisplayName(status), u"7316(3)/1-Wire 4x129 Matrix");
  EXPECT_EQ(topology.getFileName(status), u"1W4x129M");
  EXPECT_EQ(topology.getFullTopologyName(status), u"7316(2)/1-Wire 4x86 Matrix");
  ASSERT_OK(status);

  EXPECT_THAT(open(u"Bare").getSwitchCapabilities(status).getTopologyDisplayName(status), IsEmpty());
  EXPECT_THAT(failure(), HasCode(-223100));
}

TEST_F(SwitchWrapper, KnowsWhichTerminalBlocksFitAndWhichIsConnected) {
  rack.edit(R"(["TB-6421", "TB-6421D"])", R"(["TB-6421", "Blank", "TB-6421D", "Twin"])");
  rack.addClasses(R"({"name": "Blank", "base": "Terminal block"},
                     {"name": "Twin", "base": "Terminal block", "productNumber": 26421, "supportedTopologyIDs": [2, 7, 1]})");
  const tVRXSwitch mux = open(u"Mux1");
  EXPECT_EQ(mux.getNumberOfTerminalBlocks(status), 3u);

  const tVRXTerminalBlock connected = mux.getConnectedTerminalBlock(status);
  EXPECT_EQ(connected.getDisplayName(status), u"TB-6421");
  EXPECT_THAT(mux.getValidTopologiesForTerminalBlock(connected.getGUID(status), status),
              ElementsAre(u"1-Wire 16x1 Mux", u"1-Wire Dual 8x1 Mux"));
  const tVRXTerminalBlock& dualOnly = mux.getTerminalBlockElementAt(1, status);
  EXPECT_THAT(mux.getValidTopologiesForTerminalBlock(dualOnly.getGUID(status), status),
              ElementsAre(u"1-Wire Dual 8x1 Mux", u"1-Wire 16x1 Mux"))
      << "of two with one product number, the later counts";
  EXPECT_FALSE(open(u"Matrix1").connectedTerminalBlockExists(status));
  ASSERT_OK(status);

  EXPECT_TRUE(mux.getTerminalBlockElementAt(3, status).isInvalid());
  EXPECT_THAT(failure(), HasCode(-223108));
  EXPECT_EQ(dualOnly.getSupportedTopologyArrayElement(1, status), 0);
  EXPECT_THAT(failure(), HasCode(-223108));
  open(u"Matrix1").getValidTopologiesForTerminalBlock(connected.getGUID(status), status);
  EXPECT_THAT(failure(), HasCode(-223133));
}

TEST_F(SwitchWrapper, AnUnknownTerminalBlockFailsEveryTime) {
  rack.edit(R"("TB-6421D"])", R"("Nothing"])");
  const tVRXSwitch mux = open(u"Mux1");
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(mux.getTerminalBlockArray(status).size(), 1u);
    EXPECT_THAT(failure(), HasCode(-223132));
  }
}

TEST_F(SwitchWrapper, HasOnlyTheCapabilitiesOfItsModel) {
  tVRXSwitch device = open(u"Mux1");
  EXPECT_EQ(device.getScanningCapabilities(status).getMaxBusReleaseTime(status), 0.00002);
  EXPECT_TRUE(device.supportsDigitalFilteringCapabilities(status));
  EXPECT_FALSE(device.supportsDIOCapabilities(status));

  tVRXAnalogBusCapabilities& bus = device.getAnalogBusCapabilities(status);
  bus.setAutoConnectAnalogBusWhenScanning(2, status);
  EXPECT_THAT(failure(), HasCode(-223115));
  EXPECT_EQ(bus.getAutoConnectAnalogBusWhenScanning(status), 1u);
  bus.setAutoConnectAnalogBusWhenScanning(0, status);
  EXPECT_EQ(bus.getAutoConnectAnalogBusWhenScanning(status), 0u);

  // Nothing of the first device may be left after binding to another.
  EXPECT_EQ(device.getSwitchCapabilities(status).getNumberOfTopologies(status), 2u);
  device.initialize(tRack::guidOf(u"Chassis1Mod1"), status);
  EXPECT_FALSE(device.supportsScanningCapabilities(status));
  EXPECT_EQ(device.getSwitchCapabilities(status).getTopologyDisplayName(status), u"8-SPST");
  EXPECT_THAT(device.getSwitchCapabilities(status).getSettlingTimeRangeArray(status), ElementsAre(0.015, 0.03, 0.1));

  EXPECT_EQ(device.getDIOCapabilities(status).getNumberOfPorts(status), 2u);
  const tVRXDIOCapabilities copy = device.getDIOCapabilities(status);
  device = {};
  EXPECT_EQ(copy.getDigitalSubdeviceCapabilitiesArray(status).at(1)->getDigitalPortWidth(status), 4u);
}

TEST_F(SwitchWrapper, SurvivesRunningOutOfMemoryAnywhere) {
  const tGUID mux = tRack::guidOf(u"Mux1");
  const tGUID block = tRack::guidOf(u"Mux1/Block");
  for (tAllocationSweep sweep; sweep.next();) {
    tVRXSwitch device;
    sweep.run([&] {
      tVRXSwitch::getInstalledSwitches(status);
      device.initialize(mux, status);
      device.getValidTopologiesForTerminalBlock(block, status);
    });
    if (!sweep.hasFailed()) break;
    ASSERT_THAT(failure(), HasCode(kStatusOutOfMemory));
    if (device.isInvalid()) continue;
    ASSERT_EQ(device.getValidTopologiesForTerminalBlock(block, status).size(), 2u);
    ASSERT_EQ(device.getNumberOfTerminalBlocks(status), 2u);
  }
}

using ExampleRack = SwitchWrapper;

TEST_F(ExampleRack, AgreesWithItsTopologyFiles) {
  for (const tName name : {u"Mux1", u"Matrix1", u"Chassis1Mod1"}) {
    const tVRXSwitch device = open(name);
    const tVRXSwitchCapabilities& capabilities = device.getSwitchCapabilities(status);
    EXPECT_TRUE(nQVVANT100::tClass::forName(capabilities.getiCommandClassName(status), status));
    const tName folder = capabilities.getTopologySwitchDevice(status);
    tNames relays;
    capabilities.getRelayNames(relays, status);
    for (const tVRXTopology* const topology : capabilities.getTopologyArray(status)) {
      tSwitchState state("nRELVO100::tRegisterBasedRelayState", status);
      tTopology(status).readFilesAndSetSwitchState(folder, folder, topology->getFileName(status), u"", state, status);
      tNames inFile;
      for (const auto& relay : state.getRelayNamesAndIDRef(status).getMapRef(status)) inFile.push_back(relay.first);
      EXPECT_THAT(inFile, testing::UnorderedElementsAreArray(relays));
    }
  }
}

TEST_F(ExampleRack, AgreesWithTheCardTable) {
  using tAccessor = nQVSTOV100::tCapabilitiesAccessor;
  std::map<u32, tName> topologyOfCard;
  for (const tYZGUID& card : tAccessor::getSubClassGUIDsFromBaseClass({}, nQVHOLM100::kBrannetCardClass, status)) {
    topologyOfCard[tAccessor::getClassU32Attribute({}, card, kAttributeCardProductID, status)] =
        tAccessor::getClassStringVtrAttribute({}, card, kAttributeCardTopologies, status).at(0);
  }
  EXPECT_EQ(topologyOfCard.size(), 24u);

  const auto models = tAccessor::getSubClassGUIDsFromBaseClass({}, nQVHOLM100::kBrannetDeviceClass, status);
  EXPECT_EQ(models.size(), 14u);
  for (const tYZGUID& model : models) {
    const u32 id = tAccessor::getClassU32Attribute({}, model, kAttributeDeviceProductID, status);
    if (id == 29929 || id == 29931) continue;
    const tBrannetCapabilities* const card = tBrannetCapabilitiesManager::getCapabilities(id, status);
    ASSERT_TRUE(card) << id;
    EXPECT_EQ(topologyOfCard[id == 29896 ? id : card->alternativeProductIds[0]],
              card->getConfiguration(1, status)->displayName);
    const tVRXSwitch device(model, status);
    const tVRXSwitchCapabilities& stored = device.getSwitchCapabilities(status);
    EXPECT_EQ(stored.getBandWidth(status), card->bandwidth);
    EXPECT_EQ(stored.getMaxDCVoltage(status), card->maxDCVoltage);
    EXPECT_EQ(stored.getMaxDCSwitchingCurrent(status), card->maxDCSwitchingCurrent);
    EXPECT_EQ(stored.getMaxACCarryPower(status), card->maxACCarryPower);
  }
}

}  // namespace
}  // namespace nRELVO100
