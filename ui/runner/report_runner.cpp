// The runner's modes and its command line.

#include "ui/runner/report_runner.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>
#include <memory>

#include "app/reports/runner_settings.h"
#include "core/base/text.h"
#include "ui/interaction/qt_ui.h"
#include "ui/runner/format_designer.h"
#include "ui/runner/report_painting.h"
#include "ui/runner/settings_dialog.h"

#ifndef VADREL_VERSION
// What --version prints when the build doesn't define VADREL_VERSION.
#define VADREL_VERSION "dev"
#endif

namespace vadrel::ui {
namespace {

// Printed on stdout for --help and -h, and on stderr after an unknown argument.
constexpr char kUsage[] =
    "vadrel-report: the report runner of vadrel.\n"
    "\n"
    "  vadrel-report\n"
    "      reads the command record of Report.dbf in the current folder and does\n"
    "      what its MODE says: Print (preview and print the format REPORT of the\n"
    "      folder PATH over its data table), New or Edit (the format designer),\n"
    "      Set (printer, paper, margins and offset, kept in vadrel-report.cfg).\n"
    "  vadrel-report --pdf OUT.pdf FORMAT.FRX [--dir FOLDER]\n"
    "      prints the format over its data table of FOLDER (default: the current\n"
    "      folder) to a PDF file; exit status 0, or 1 with the reason on stderr.\n"
    "  vadrel-report --help | --version\n"
    "\n"
    "Test door: with VADREL_REPORT_PDF=FILE in the environment, the Print mode\n"
    "writes its pages to FILE instead of showing the preview.\n";

// The suffix is compared on an uppercase copy but cut from the original: "Ventas.frx" gives
// "Ventas", "a.frx.bak" stays as it is, and ".FRX" alone gives "".
std::string StripFrx(const std::string& name) {
  const std::string upper = ToUpperAscii(name);
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".FRX") == 0) return name.substr(0, name.size() - 4);
  return name;
}

// The format `report` of format_folder laid out over its data table of
// data_folder.
Status LayoutFormat(FileSystem& fs, const std::string& format_folder, const std::string& report,
                    const std::string& data_folder, app::ReportLayout* layout) {
  const std::string name = Trim(report);
  // A blank name, or one that is only ".FRX", is refused before the file system is touched.
  if (Trim(StripFrx(name)).empty()) return Status::InvalidArgument("no report format was chosen");
  std::string path;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, JoinPath(format_folder, name), &path));
  // An empty resolved path is taken as no file of that name in any case.
  if (path.empty()) return Status::NotFound(name + ": no such report format in " + format_folder);
  app::ReportFormat format;
  VADREL_RETURN_IF_ERROR(app::ReadReportFormat(fs, path, &format));
  std::string data;
  const std::string data_name = Trim(format.data_name);
  // A format with a blank data name is laid out with no table: data stays empty.
  if (!data_name.empty()) {
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, JoinPath(data_folder, data_name + ".dbf"), &data));
    if (data.empty()) {
      return Status::NotFound(BaseName(path) + ": its data table " + data_name + ".dbf is not in " + data_folder);
    }
  }
  Status st = app::LayoutReport(fs, BaseName(path), format, data, layout);
  // The first layout stands unless the table was busy and there is a table: a success, any other
  // failure, or busy with no table is returned as it is.
  if (!st.IsBusy() || data.empty()) return st;
  // The program keeps some tables of its folder open exclusively while it
  // waits for the runner (Presup, whose budget nobody writes while it is
  // printed). The runner only reads, so the file's bytes as they stand now
  // print the same: they are laid out from a copy.
  QTemporaryDir temp;
  // Without a temporary folder the busy status is returned.
  if (!temp.isValid()) return st;
  std::string bytes;
  // The table is read whole and written under the temporary folder with the same base name. The
  // folder and the copy are removed when temp goes out of scope, after the second layout is done.
  VADREL_RETURN_IF_ERROR(ReadWholeFile(fs, data, &bytes));
  const std::string copy = JoinPath(temp.path().toStdString(), BaseName(data));
  VADREL_RETURN_IF_ERROR(WriteNewFile(fs, copy, bytes));
  return app::LayoutReport(fs, BaseName(path), format, copy, layout);
}

// The print of the "Print" mode: the preview, or the test door's PDF.
Status PrintFormat(FileSystem& fs, Ui& ui, const std::string& folder, const std::string& report,
                   QWidget* parent) {
  app::ReportLayout layout;
  // The format and its data table are both looked for in folder.
  VADREL_RETURN_IF_ERROR(LayoutFormatFile(fs, folder, report, &layout));
  const app::RunnerSettings settings = LoadRunnerSettings(fs, ui, folder);
  const QString title = QString::fromStdString(Trim(report));
  // A non-empty variable sends the pages to that file and returns its status; no preview is shown.
  const QByteArray door = qgetenv(kPrintToPdfVariable);
  if (!door.isEmpty()) return WriteReportPdf(layout, settings, title, door.toStdString());
  // Ok once the preview closes, whether the user printed or not.
  ShowReportPreview(layout, settings, title, parent);
  return Status::Ok();
}

int PrintToPdf(const QStringList& args) {
  QString out, format, dir = QDir::currentPath();
  bool dir_given = false;
  // Starts after "--pdf". The first "--dir" followed by a value takes the folder; the first two
  // other arguments are OUT and FORMAT; a third clears out so the usage is printed. "--pdf a.pdf
  // F.FRX --dir /d" gives out a.pdf, format F.FRX, dir /d. A second "--dir", or one with no value
  // after it, counts as a plain argument.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--dir") && i + 1 < args.size() && !dir_given) {
      dir = args[++i];
      dir_given = true;
    } else if (out.isEmpty()) {
      out = args[i];
    } else if (format.isEmpty()) {
      format = args[i];
    } else {
      out.clear();
      break;
    }
  }
  if (out.isEmpty() || format.isEmpty()) {
    std::fputs("vadrel-report: usage: vadrel-report --pdf OUT.pdf FORMAT.FRX [--dir FOLDER]\n", stderr);
    return 1;
  }
  FileSystem& fs = *FileSystem::Default();
  std::string folder = dir.toStdString();
  std::string report = format.toStdString();
  // A format named with a folder is read from there; its data table is
  // still that of --dir.
  std::string format_folder = folder;
  // Only '/' is looked for; the format's folder is taken from the name, while the data table stays
  // in --dir's folder.
  if (report.find('/') != std::string::npos) {
    format_folder = DirName(report);
    report = BaseName(report);
  }
  app::ReportLayout layout;
  Status st = LayoutFormat(fs, format_folder, report, folder, &layout);
  app::RunnerSettings settings;
  if (st.ok()) {
    // With no Ui here, a failed read is reported on stderr and the PDF is still written with the
    // settings as the read left them.
    Status read = app::ReadRunnerSettings(fs, folder, &settings);
    if (!read.ok()) std::fprintf(stderr, "vadrel-report: %s (the defaults are used)\n", read.message().c_str());
    // The PDF's title is the format's name without its folder.
    st = WriteReportPdf(layout, settings, QString::fromStdString(report), out.toStdString());
  }
  if (!st.ok()) {
    std::fprintf(stderr, "vadrel-report: %s\n", st.message().c_str());
    return 1;
  }
  return 0;
}

// Qt's own buttons and dialogs in Spanish, as in the program, and the fonts
// the formats name mapped to their metric twins where they are missing.
void SetUpSpanish() {
  // qApp must already exist: it owns the translator. The translator is installed only when Qt's
  // own catalog for Spanish (Mexico) loads.
  auto* translator = new QTranslator(qApp);
  if (translator->load(QLocale(QLocale::Spanish, QLocale::Mexico), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
  // The default locale for numbers and dates in Qt's widgets.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
  // When Arial is missing Qt tries Liberation Sans, then DejaVu Sans; the same for the two fonts
  // below.
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
}

}  // namespace

std::string CommandFolder(const std::string& path, const std::string& current_folder) {
  // Only trailing spaces are cut; a PATH made only of blanks is the current folder.
  std::string folder = TrimRight(path);
  if (Trim(folder).empty()) return current_folder;
  // One final separator is removed, but a lone "/" or "\" stays: "C:\Datos\" gives "C:\Datos",
  // "a//" gives "a/".
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

Status LayoutFormatFile(FileSystem& fs, const std::string& folder, const std::string& report,
                        app::ReportLayout* layout) {
  // The format and its data table come from the same folder.
  return LayoutFormat(fs, folder, report, folder, layout);
}


int RunReportCommand(FileSystem& fs, Ui& ui, const app::ReportCommand& command, const std::string& current_folder,
                     QWidget* parent) {
  // The mode is trimmed and uppercased, so " print " and "Print" both choose PRINT.
  const std::string folder = CommandFolder(command.path, current_folder);
  const std::string mode = ToUpperAscii(Trim(command.mode));
  Status st;
  std::string doing;
  // A missing folder fails before the mode is looked at.
  if (!fs.IsDirectory(folder)) {
    st = Status::NotFound("the folder " + folder + " does not exist");
    doing = "No se pudo atender la orden de reportes: ";
  } else if (mode == "PRINT") {
    doing = "No se pudo imprimir el formato: ";
    st = PrintFormat(fs, ui, folder, command.report, parent);
  } else if (mode == "NEW") {
    doing = "No se pudo abrir el diseñador de formatos: ";
    // An empty report name opens the designer on a new format.
    st = RunFormatDesigner(fs, ui, folder, "", parent);
  } else if (mode == "EDIT") {
    doing = "No se pudo abrir el formato: ";
    st = RunFormatDesigner(fs, ui, folder, command.report, parent);
  } else if (mode == "SET") {
    doing = "No se pudo guardar la configuración de reportes: ";
    st = EditRunnerSettings(fs, ui, folder, parent);
  } else {
    doing = "No se pudo atender la orden de reportes: ";
    // The unknown mode is named as written, trimmed, with the command file it came from.
    st = Status::InvalidArgument("unknown mode \"" + Trim(command.mode) + "\" in " + app::kReportCommandFile);
  }
  if (st.ok()) return 0;
  // The Spanish prefix of the chosen mode comes before the reason in the stop box.
  ui.Stop(doing + st.message());
  return 1;
}

int RunReportRunner(const QStringList& args) {
  // Runs first, so the translator and font substitutions are in place for every mode.
  SetUpSpanish();
  // Only the first argument decides; anything after --help or --version is ignored.
  if (!args.isEmpty()) {
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[0] == QLatin1String("--version")) {
      std::printf("vadrel-report %s\n", VADREL_VERSION);
      return 0;
    }
    if (args[0] == QLatin1String("--pdf")) return PrintToPdf(args);
    std::fprintf(stderr, "vadrel-report: unknown argument %s\n%s", args[0].toLocal8Bit().constData(), kUsage);
    return 1;
  }
  FileSystem& fs = *FileSystem::Default();
  // The stop boxes of a failed command have no parent window.
  QtUi ui(nullptr);
  const std::string current = QDir::currentPath().toStdString();
  app::ReportCommand command;
  // The command record is read from the current folder; a failure is shown in a stop box and ends
  // with 1.
  Status st = app::ReadReportCommand(fs, current, &command);
  if (!st.ok()) {
    ui.Stop("No se pudo leer la orden de reportes: " + st.message());
    return 1;
  }
  return RunReportCommand(fs, ui, command, current);
}

}  // namespace vadrel::ui
