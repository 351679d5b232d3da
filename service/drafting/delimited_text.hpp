// Comma- or semicolon-separated text (CSV as spreadsheets save it; Indonesian locales use the
// semicolon) turned into the tab-separated rows the drafter reads as tables.
#pragma once

#include <optional>
#include <string>

namespace lumra::service::drafting {

// The rows with tab-separated cells when the text is shaped like CSV (at least three lines,
// each with the same number of separators outside quotes); nothing otherwise.
std::optional<std::string> tabulate_csv(const std::string& text);

}  // namespace lumra::service::drafting
