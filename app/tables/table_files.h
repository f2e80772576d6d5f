// Creating the tables of the catalogue when they are missing, and
// rebuilding a table's index tags exactly as the catalogue defines them.
#pragma once

#include <functional>
#include <string>

#include "core/base/status.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "app/program/program.h"

namespace vadrel::app {

// The file of a catalogue table in its folder.
std::string CatalogPath(const Program& program, const store::TableSpec& spec);

// CREAARCHIVOS: creates what is missing, in catalogue order, and leaves no table open:
// Params and SalMin with their first record, the indexed tables with their
// tags, the party tables empty, and F15CAgs and Presup always anew. The
// program-folder work tables are not replaced while another copy of the
// program has them open: that gives Busy. Other failures name the file.
Status CreateMissingTables(Program& program);

// The tags of a catalogue entry, each with the condition "! deleted()".
std::vector<xbase::TagDef> CatalogTagDefs(const store::TableSpec& spec);

// Gives an open table a structural index of exactly the catalogue entry's
// tags, built from its records (Table::CreateIndex: the old index file, even
// one that cannot be read, is replaced whole), calling after_tag(n) once
// the n-th tag is built. The first tag becomes the controlling order.
Status BuildCatalogTags(xbase::Table& table, const store::TableSpec& spec,
                        const std::function<void(int)>& after_tag = nullptr);

}  // namespace vadrel::app
