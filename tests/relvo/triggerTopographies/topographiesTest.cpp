#include <sstream>
#include <thread>

#include "common/status.h"
#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/triggerTopographies/compressedTopographies.h"
#include "relvo/triggerTopographies/tTopographyHolder.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using nQVGIRN230::iReferenceCountingTopography;
using nQVVANT100::objectCast;

std::unique_ptr<iReferenceCountingTopography> create(const std::string& architecture, tStatus2& status) {
  return nQVVANT100::createByName<iReferenceCountingTopography>(architecture + "::tTopography", status);
}

std::vector<std::string> split(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

TEST(TriggerTopographies, HoldTheirTerminals) {
  const std::string ca =
      "Advance AdvanceRoutePolInvert AdvanceRouteSource AdvComplete AdvCompleteLBus kGIRNPlaceHolder None SWAdvance "
      "TriggerX ";
  const std::string a1 =
      "Advance AdvanceRoutePolInvert AdvComplete AdvCompleteRoutePolInvert kGIRNPlaceHolder None SWAdvance TriggerX ";
  const std::string a2 =
      "Advance AdvComplete ExtScanAdvdSelectMuxOut kGIRNPlaceHolder RearTrigIn ScanClockPolarityAdvMuxOut "
      "ScanClockSelect1MuxOut KESK_Trig0 KESK_Trig2 SWAdvance TrigIn TrigOut TriggerX";
  const std::string kesk = "KESK_Trig0 KESK_Trig1 KESK_Trig2 KESK_Trig3 KESK_Trig4 KESK_Trig5 KESK_Trig6 KESK_Trig7 ";
  const std::string pxi = "PXI_Trig0 PXI_Trig1 PXI_Trig2 PXI_Trig3 PXI_Trig4 PXI_Trig5 PXI_Trig6 PXI_Trig7 ";
  const struct {
    const char* architecture;
    u32 busCode;
    std::string terminals;
  } kCases[] = {
      {"nKESKCA1", 0x74736364, ca + kesk + "RearTrigIn TrigIn TrigOut"},
      {"nKESKCA2", 0x74736364, ca + kesk + "RearTrigIn RearTrigOut TrigIn TrigOut"},
      {"nPXICA2", 0x74707869, ca + pxi + "TrigIn TrigOut"},
      {"nKESKCA2NOFRONTTRIG", 0x74736364, ca + kesk + "RearTrigIn RearTrigOut"},
      {"nPXICA2NOFRONTTRIG", 0x74707869, ca + pxi},
      {"nKESKA2", 0x74736364, a2},
      {"nPXIA1", 0x74707869, a1 + pxi + "TrigIn TrigOut"},
      {"nPXIA1NOFRONTTRIG", 0x74707869, a1 + pxi},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.architecture);
    tStatus2 status;
    const auto topography = create(test.architecture, status);
    ASSERT_OK(status);
    topography->addReference(status);
    ASSERT_OK(status);
    const auto& information = *topography->getTopographyInformation();
    EXPECT_THAT(information.terminalNames, testing::UnorderedElementsAreArray(split(test.terminals)));
    EXPECT_EQ(information.codes, (std::vector<u32>{0, 0x756B776E, 0x756B776E, 0x74726967, test.busCode}));
    EXPECT_EQ(information.terminalSetNames, std::vector<std::string_view>(32, "GIRNThisIsNotATerminalSet"));
    topography->removeReference(status);
  }
}

TEST(TriggerTopographies, InstancesOfAClassShareOneCount) {
  tStatus2 status;
  const auto first = create("nPXICA2", status);
  const auto second =
      nQVVANT100::adoptAs<iReferenceCountingTopography>(objectCast<iCloneable>(first.get())->clone(status), status);
  EXPECT_EQ(first->getTopographyInformation(), nullptr);

  first->addReference(status);
  const auto* const information = second->getTopographyInformation();
  EXPECT_NE(information, nullptr);
  EXPECT_EQ(create("nPXIA1", status)->getTopographyInformation(), nullptr);
  second->addReference(status);
  first->removeReference(status);
  EXPECT_EQ(first->getTopographyInformation(), information);
  first->removeReference(status);
  EXPECT_EQ(second->getTopographyInformation(), nullptr);

  nQVBROD100::tGrowableControlParameterBlock block;
  objectCast<nQVVANT100::iExternalizable>(first.get())->writeExternal(block, status);
  EXPECT_EQ(block.getBufferSize(), 0u);
  EXPECT_OK(status);
}

TEST(TriggerTopographies, RemovingWithoutAReferenceFailsAndLeavesTheCountAlone) {
  tTopographyHolder holder(nPXIA1::kCompressed, nPXIA1::kInflatedLength, tTriggerBus::kPXI);
  tStatus2 status;
  holder.removeReference(status);
  EXPECT_THAT(status, HasCode(-223100));
  holder.addReference(status);
  EXPECT_EQ(holder.getInformation(), nullptr);

  // This reference is still held at the end, where the leak checker watches.
  status.clear();
  holder.addReference(status);
  EXPECT_NE(holder.getInformation(), nullptr);
}

TEST(TriggerTopographies, OnlyTheFirstReferenceReportsDamagedData) {
  const std::span<const u8> whole = nPXIA1::kCompressed;
  const std::pair<std::span<const u8>, u32> kDamaged[] = {
      {whole.first(629), 2197}, {whole.subspan(1), 2197}, {whole, 2196}, {whole, 2198}};
  for (const auto& [compressed, inflatedLength] : kDamaged) {
    tTopographyHolder holder(compressed, inflatedLength, tTriggerBus::kPXI);
    for (int round = 0; round < 2; ++round) {
      tStatus2 first, later;
      holder.addReference(first);
      EXPECT_THAT(first, HasCode(kStatusBadTopography));
      holder.addReference(later);
      EXPECT_EQ(holder.getInformation(), nullptr);
      holder.removeReference(later);
      holder.removeReference(later);
      EXPECT_OK(later);
    }
  }
}

TEST(TriggerTopographies, InformationStaysWhileAThreadHoldsAReference) {
  tTopographyHolder holder(nKESKA2::kCompressed, nKESKA2::kInflatedLength, tTriggerBus::kKESK);
  const auto use = [&] {
    tStatus2 status;
    for (int i = 0; i < 500; ++i) {
      holder.addReference(status);
      EXPECT_EQ(holder.getInformation()->terminalNames.back(), "TrigOut");
      holder.removeReference(status);
    }
    EXPECT_OK(status);
  };
  std::thread other(use);
  use();
  other.join();
  EXPECT_EQ(holder.getInformation(), nullptr);
}

}  // namespace
}  // namespace nRELVO100
