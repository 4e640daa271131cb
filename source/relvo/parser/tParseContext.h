#pragma once

#include "common/status.h"
#include "relvo/parser/lexer.h"

namespace nRELVO100::nParser {

inline constexpr tReportingUnit kUnit{R"(.\source\relvo\parser\tParser)"};

// How far a text has been read.
struct tCursor {
  tToken token;               // the current one
  const char16_t* position;   // the first character not read yet
  bool tokenPending = false;  // the token was peeked at, and the next advance keeps it
  i32 line = 1;               // with the column, where the search for the token began
  i32 column = 1;
  std::size_t consumed = 0;  // how far that search moved the position
};

// What one kind of list reports for a malformed path.
struct tPathFailures {
  tFailure noArrow;
  tFailure otherDevice;
  tFailure noSecondTerminal;
};

// A counting pass makes only the first few of the actions that a range or a repeat stands for, and reckons the rest.
enum class tPass { kCount, kBuild };

// One reading of a text, which must outlive it and be followed by a NUL. After a failure it no longer moves. Reports
// may throw std::bad_alloc.
class tParseContext : public tCursor {
 public:
  tParseContext(tText text, tStatus2& status, tPass pass = tPass::kBuild)
      : tCursor{{}, text.data()},
        status(status),
        textEnd(text.data() + text.size()),
        pass(pass),
        textStart(text.data()) {}

  bool isGood() const { return status.isNotFatal(); }
  bool onlyCounts() const { return pass == tPass::kCount; }

  const tToken& advanceToken(bool keep = false);
  const tToken& peek() { return advanceToken(true); }
  void rewindTo(const tCursor& earlier) { static_cast<tCursor&>(*this) = earlier; }

  void expectItemAfterSeparator();
  void expectItemOrEndAfterSeparator();

  // Of the current token, which is a device: whether it names the device named last, in any spelling that compares
  // equal to it.
  bool namesCurrentDevice() const;

  // Reads a path from its first terminal, the current token, into firstToken and secondToken.
  bool readPath(const tPathFailures& failures);

  // The same from the arrow on.
  bool readSecondTerminal(const tPathFailures& failures);

  // Reports carry the line and the column after their own items.
  void report(const tFailure& failure, tDescription description = {}, std::size_t columnOffset = 0) const;
  void reportText(const tFailure& failure, tText text, tUsageType usage = kUsageOffendingText) const;
  void reportToken(const tFailure& failure, tUsageType usage = kUsageOffendingText) const;

  // Reports a text of more characters than the limit.
  bool checkLength(tText text, u32 limit, const tFailure& failure) const;

  // Reports more actions than a parse may yield.
  bool checkActionCount(u64 count) const;

  tStatus2& status;
  const char16_t* const textEnd;
  tText deviceText;  // the device named last
  tToken firstToken;
  tToken secondToken;
  bool inExplicitRoute = false;

 private:
  void countConsumedText();

  const tPass pass;
  const char16_t* textStart;
};

}  // namespace nRELVO100::nParser
