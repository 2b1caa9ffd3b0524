#include "composition/rules.h"

#include "common/file_io.h"
#include "common/program_files.h"
#include "composition/engine_spelling.h"
#include "composition/markers.h"
#include "composition/text_scan.h"

namespace ld {
namespace {

void ReplaceInWorkingPage(TextHolders& holders, std::string_view pattern,
                          std::string_view replacement) {
  holders.Write(DocumentText::WorkingPage,
                ReplaceFirst(holders.Read(DocumentText::WorkingPage), pattern, replacement));
}

void AccumulatingRule(TextHolders& holders, const Text& snippet, Region region) {
  const AccumulatingMarkers markers = AccumulatingMarkersOf(region);
  // CurrentSpacer is written once, with the region's separator marker already in place: only this
  // rule writes it, so reading it back would give the same bytes again.
  const Text spacer =
      ReplaceFirst(holders.Read(DocumentText::SpacerTemplate), kSpacerMarker, markers.separator);
  holders.Write(DocumentText::CurrentSpacer, spacer);
  const Text page = holders.Read(DocumentText::WorkingPage);
  const Text block = SpelledForPage(snippet) + spacer;
  // The newest block ends in the separator marker, so the next one goes right after it; before
  // the first block the region holds only its code-area marker.
  const std::string_view target =
      ContainsExact(page, markers.separator) ? markers.separator : markers.codeArea;
  holders.Write(DocumentText::WorkingPage, ReplaceFirst(page, target, block));
}

}  // namespace

void ShopSignRule(TextHolders& holders, const Text& snippet) {
  ReplaceInWorkingPage(holders, kShopSignMarker, SpelledForPage(snippet));
}

void NavigationRule(TextHolders& holders, const Text& snippet,
                    const std::filesystem::path& styleFile) {
  // Replaced whole, as the one file the tool keeps; a failed write is not reported, and the page is
  // pointed at the file all the same.
  ProcessFileGate().Replace(styleFile, SpelledForStyleSheet(snippet));
  ReplaceInWorkingPage(holders, StyleSheetPlaceholder(), PageAddressOfFile(styleFile));
}

void PageHeaderRule(TextHolders& holders, const Text& snippet) {
  ReplaceInWorkingPage(holders, HeaderImagePlaceholder(), SpelledForPage(snippet));
}

void WideAreaRule(TextHolders& holders, const Text& snippet) {
  AccumulatingRule(holders, snippet, Region::WideArea);
}

void RightColumnRule(TextHolders& holders, const Text& snippet) {
  AccumulatingRule(holders, snippet, Region::RightColumn);
}

void LeftColumnRule(TextHolders& holders, const Text& snippet) {
  AccumulatingRule(holders, snippet, Region::LeftColumn);
}

void FooterRule(TextHolders& holders, const Text& snippet) {
  AccumulatingRule(holders, snippet, Region::Footer);
}

}  // namespace ld
