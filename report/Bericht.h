#pragma once
// The report of one check: the event, when the check ran, its files, the
// counters and per block the cards let in. Built from the event and the
// check as read back from its protocol; nothing of it is stored.
//
// The report is an RTF document. Every text from the event file or a path
// goes in escaped (backslash, braces, characters outside ASCII), so that no
// event file can put RTF control words into it; the document is pure ASCII.

#include "core/Datumsformat.h"
#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"
#include "core/Verbundbericht.h"

#include <string>
#include <string_view>

namespace gw {

// The RTF document of the report. Dates and times in the given "Long Date"
// and "Long Time" formats. A check shared with other doors adds, after the
// blocks, a section per station and the conflicts (verbund); without it the
// report is that of the station alone.
std::string BerichtRtf(const Veranstaltung& v, const Kontrolle& k, const Datumsformat& format,
                       const Verbundbericht* verbund = nullptr);

// The report's text without formatting: its paragraphs joined by CR LF.
std::string BerichtKlartext(const Veranstaltung& v, const Kontrolle& k, const Datumsformat& format,
                            const Verbundbericht* verbund = nullptr);

// A multi-line text for RTF: escaped like every text of the report, and the
// CR of every CR LF pair replaced by "\par " (the LF stays; readers skip it).
std::string KonvertiereCrLfFuerRtf(std::string_view text);

// The cards let in to block b: its seats (first seat, count) whose status is
// 1. Seats outside the check's seat array do not count.
int GescannteKarten(const Veranstaltung& v, const Kontrolle& k, int b);

// The blocks as a table for a spreadsheet, CSV (RFC 4180, CR LF, UTF-8): a
// header line, one row per block (name, additional text, seats, kind,
// admitted, cards in) and a totals row.
std::string BerichtTabelle(const Veranstaltung& v, const Kontrolle& k);

} // namespace gw
