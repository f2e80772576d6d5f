// The two pipe-separated files a notary hands to Declaranot after a sale is
// calculated: one line per seller (AuxVen) and one per buyer (AuxAdq), and
// GENDECLARANOT, which asks for the name and writes them.
#pragma once

#include <string>
#include <vector>

#include "core/base/status.h"
#include "app/program/program.h"

namespace vadrel::app {

// The lines of the sellers' file, one per AuxVen record whose trimmed name
// is not empty, in record order; each field is followed by "|", the line
// has no CR LF. Texts are UTF-8 here (the files hold them in Windows-1252).
// Fields: "1", RFC, CURP, name, address, share "999.9999", then in whole
// pesos the consideration, exempt amount, deductions (0 for kind 2, read
// from WM_NTIPOCA), annual gain (empty when not above 0), remaining gain
// (empty when consideration - exempt - deductions is not above 0),
// provisional payment, payment to the state, amount subject to VAT and VAT.
// AuxVen ends on its first record. A table that cannot be read is a
// failure, never a shorter file.
[[nodiscard]] Status SellerDeclarationLines(Program& program, std::vector<std::string>* lines);

// The lines of the buyers' file: "1|RFC|CURP|name|address|" for each AuxAdq
// record whose trimmed name is not empty. AuxAdq ends on its first record.
[[nodiscard]] Status BuyerDeclarationLines(Program& program, std::vector<std::string>* lines);

// Writes base + "_Enajenantes.TXT" and base + "_Adquirientes.TXT", lines
// ending in CR LF, replacing files of those names. The base is the chosen
// name cut where "_Enajenantes.TXT" begins (when it holds it), with its last
// component upper-cased; the folders are kept as chosen, since upper-casing
// them would name other folders where case counts. *shown receives the base
// before upper-casing, for the message. The two files are replaced
// together: on failure both are as they were. Both party tables end on
// their first records, also on failure.
Status WriteDeclarationFiles(Program& program, const std::string& chosen, std::string* shown);

// GENDECLARANOT: "Generar Archivos para Declaranot": asks for the file in
// program_folder/declaranot (created when missing). False after a warning
// when the name is blank ("Nombre invalido") or nothing has been calculated
// ("No se ha efectuado calculo"), and after a stop box naming the reason
// when a file cannot be written; otherwise tells where the files went and
// returns true. saved_name is not used.
[[nodiscard]] bool WriteSaleDeclarationFiles(Program& program, const std::string& program_folder, const std::string& saved_name);

}  // namespace vadrel::app
