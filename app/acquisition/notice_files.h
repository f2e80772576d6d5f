// The two pipe-separated files a notary hands to Declaranot after an
// acquisition is calculated: one line per acquirer (AuxAdqA) with its
// amounts, one per seller (AuxVenA), and GENDECLARANOTADQUI, which asks
// for the name and writes them.
#pragma once

#include <string>
#include <vector>

#include "app/program/program.h"
#include "core/base/status.h"

namespace vadrel::app {

// The lines of the acquirers' file, one per AuxAdqA row whose trimmed name
// is not empty, in stored order; each field is followed by "|", the line
// has no CR LF. Texts are UTF-8 here (the files hold them in Windows-1252).
// Fields: "1", RFC, CURP, name, address (trimmed), the share "999.9999"
// (not trimmed), then in whole pesos (half away from zero): the
// consideration (empty in the cases taxed on the appraisal, read from
// WM_CTIPOCALCULO), the appraisal, the taxable amount ("0" when not above
// 0) and the tax. AuxAdqA ends on its first row.
Status AcquirerNoticeLines(Program& program, std::vector<std::string>* lines);

// The lines of the sellers' file: "1|RFC|CURP|name|address|" for each
// AuxVenA row whose trimmed name is not empty. AuxVenA ends on its first row.
Status SellerNoticeLines(Program& program, std::vector<std::string>* lines);

// Writes prefix + "_AdquirientesA.TXT" and prefix + "_EnajenantesA.TXT",
// lines ending in CR LF, replacing files of those names. The prefix is the
// chosen name cut where "_AdquirientesA.TXT" begins (when it holds it),
// with its last component upper-cased; the folders are kept as chosen.
// *shown receives the prefix before upper-casing, for the message. The two
// files are replaced together: on failure both are as they were.
Status WriteAcquisitionNoticeFiles(Program& program, const std::string& chosen, std::string* shown);

// GENDECLARANOTADQUI: "Generar Archivos para Declaranot" of the sellers'
// tab: asks for the file in program_folder/declaranot (created when
// missing). False after a warning when the name is blank ("Nombre
// invalido") or nothing has been calculated ("No se ha efectuado calculo"),
// and after a stop box naming the reason when a file cannot be written;
// otherwise tells where the files went and returns true. saved_name is not
// used.
bool GenerateAcquisitionNoticeFiles(Program& program, const std::string& program_folder,
                                    const std::string& saved_name);

}  // namespace vadrel::app
