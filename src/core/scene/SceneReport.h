// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneOptions.h"

#include <string>
#include <string_view>

namespace quorvane {

// The fragments of the scene report, in the order the generator appends them. Entry texts,
// labels, section names and picture addresses go in unescaped but without active content
// (WithoutActiveContent); only search queries are encoded. The
// letter case of tags and colours is part of the format.

// Colours by option; the words are written exactly so, "Black" and "White" included.
std::string_view TableColour(bool useTableColors);             // "silver" / "White"
std::string_view MainLeadColour(bool useItemColors);           // "navy" / "Black"
std::string_view ParticipantColour(bool useItemColors, int j); // "blue" even, "navy" odd / "black"
std::string_view ParticipantSexualColour(bool useItemColors);  // "red" / "black"
std::string_view NumberColour(bool useItemColors);             // "blue" / "Black"
std::string_view SettingColour(bool useItemColors);            // "navy" / "Black"
std::string_view SexualRowColour(bool useItemColors);          // "purple" / "Black"

// Byte by byte: a space gives "+", ASCII letters and digits stay, every other byte gives "%XX".
std::string EncodeSearchText(std::string_view text);
// "http://" + host + "/search?q=" + EncodeSearchText(text)
std::string SearchAddress(std::string_view host, std::string_view text);

// Whole lines. ReportHead is ReportTitle and TableStart, ReportTail TableEnd and ReportEnd;
// a document of several scenes puts a SceneHeading and a table per scene between them.
void ReportHead(SceneDocument& doc);
void ReportTitle(SceneDocument& doc);
void TableStart(SceneDocument& doc);
void SceneHeading(SceneDocument& doc, size_t number, std::string_view code);
void MainLeadRow(SceneDocument& doc, const SceneOptions& options, std::string_view lead,
                 std::string_view label = kMainLeadLabel);
void CountRow(SceneDocument& doc, const SceneOptions& options, long long count,
              std::string_view label = kCountLabel);
void SceneRow(SceneDocument& doc, const SceneOptions& options, std::string_view setting,
              std::string_view label = kSceneLabel);
void SexualRow(SceneDocument& doc, const SceneOptions& options, std::string_view sexual,
               std::string_view label = kSituationLabel);
void TableEnd(SceneDocument& doc);
void ReportEnd(SceneDocument& doc);
void ReportTail(SceneDocument& doc);

// A section row is built in row and becomes one line with SectionRowEnd.
void SectionRowStart(std::string& row, const SceneOptions& options, std::string_view sectionName);
void PictureLink(std::string& row, const SceneOptions& options, std::string_view pictureFileName);
// The entry of a single-mode cell, as it is.
void SingleEntryText(std::string& row, const SceneOptions& options, std::string_view text);
// j counts the section's participants from 0; the number shown is j + 1.
void ParticipantText(std::string& row, const SceneOptions& options, int j, std::string_view text);
void ParticipantSexual(std::string& row, const SceneOptions& options, std::string_view sexual);
// "<BR>" LF CR in the in-total form (the participant's FONT stays open), "</FONT><BR>" LF CR
// otherwise. The generator removes the last LF CR of a row.
void ParticipantBreak(std::string& row, bool inTotalForm);
void SectionRowEnd(SceneDocument& doc, std::string& row);

} // namespace quorvane
