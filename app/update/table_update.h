// ACTUALIZATABLAS: fetching "tablas.zip" from the update server and
// replacing the reference tables with its files, whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "app/program/program.h"
#include "app/update/archive.h"

namespace vadrel::app {

inline constexpr char kUpdateListFile[] = "UltimasTablas.txt";
inline constexpr char kLocalUpdateListFile[] = "UltimasActualizaciones.txt";
inline constexpr char kTablesArchive[] = "tablas.zip";
inline constexpr char kNoInternet[] = "No hay internet disponible para buscar actualizaciones";
inline constexpr char kUnpackFailed[] = "No pudo descomprimirse el archivo de tablas";
inline constexpr char kTablesUpdated[] = "Actualizacion de tablas efectuada";
inline constexpr char kProgressTitle[] = "Por favor espere";
inline constexpr char kProgressText[] = "Actualizando...";
// Where the new tables are unpacked and checked: a folder beside the
// working folder, on the same disk so the files move by renaming.
inline constexpr char kStagingFolder[] = "datos-nuevo~";

// The base URL of the update server: UrlActua of the startup record.
std::string UpdateBaseUrl(Program& program);

// Empty when name is a table file of the working folder (a .dbf of the
// catalogue, or the .cdx of one with index tags; any case), otherwise the
// reason to refuse it.
std::string RefuseNonTableFile(const std::string& name);

// DESCARGAARCHIVOURL: asks the size of the file, and when the server
// announces one that is not 0, downloads it inside the progress meter
// ("Actualizando...", "Por favor espere").
Status DownloadWithProgress(Program& program, const std::string& url, const std::string& local_file);

// ACTUALIZATABLAS: downloads base_url + "/tablas.zip" into the working
// folder, checks every entry (see RefuseNonTableFile), unpacks it into the
// staging folder, checks that each table opens with its catalogue fields and
// builds its index tags there, then closes the table set, moves the new
// files in (ReplaceFiles) and reopens the set. A failed download shows the
// warning kNoInternet; a refused or damaged archive, a table with a wrong
// layout, or a failure while moving or reopening shows kUnpackFailed with
// the reason on the next line, and leaves the old tables in place and open.
// Success shows kTablesUpdated. Returns whether the tables were replaced;
// *why receives the reason of a failure.
bool UpdateTables(Program& program, const std::string& base_url, Status* why = nullptr);

// Installs already unpacked table files (name in the working folder and
// bytes) as UpdateTables does after its download; no box is shown.
Status InstallTableFiles(Program& program, const std::vector<ArchiveEntry>& entries);

}  // namespace vadrel::app
