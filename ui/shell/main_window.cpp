// The main window and the program's start: start-up through the core, the
// window with its ribbon and captions, and the exit question.

#include "ui/shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include "core/base/file_system.h"
#include "core/base/picture.h"
#include "ui/acquisition/acquisition_commands.h"
#include "ui/reports/report_ribbon_commands.h"
#include "ui/sale/sale_commands.h"
#include "ui/fees/fee_commands.h"
#include "ui/interaction/qt_ui.h"
#include "ui/tax/tax_commands.h"
#include "app/saved/calc_files.h"
#include "ui/shell/bitmaps.h"
#include "ui/shell/reindex_dialog.h"
#include "core/store/program_values.h"
#include "ui/reference/inpc_commands.h"
#include "app/reference/latest_data.h"
#include "app/reference/shipped_reference.h"
#include "ui/reference/tariff_commands.h"
#include "app/startup/startup.h"
#include "app/update/update_check.h"
#include "core/store/alias_names.h"
#include "ui/update/update_commands.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

constexpr int kRowHeight = 14;   // the window's text rows and columns, in pixels
constexpr int kColumnWidth = 8;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

LatestData ComputeLatestData(app::Program& program) {
  return {Q(app::FindLatestInpc(program)), Q(app::FindLatestSurchargeRate(program)),
          Q(app::FindLatestTariffTable(program)), Q(app::FindLatestAdjustmentTable(program))};
}

QString MainWindowTitle(const app::Program& program) {
  std::string name = program.values.GetText(names::W_CNOMBRE);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return "Lic. " + Q(name) + ";    Notario Público No. " +
         Q(FormatPicture(program.values.GetNumber(names::W_NNUMNOTA), "999999"));
}

QString MessageBarText() {
  return "Sistema para cálculo de Enajenación y Adquisición de Bienes Inmuebles (" +
         QString::number(store::kEditionYear) + ") " + Q(std::string(store::kVersion)) +
         " (hecho para las notarías de México)";
}

MainWindow::MainWindow(app::Program& program, const LatestData& latest, QWidget* parent)
    : QMainWindow(parent), program_(program) {
  setWindowTitle(MainWindowTitle(program));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(242, 248, 255));
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* body = new QWidget(this);
  body->setAutoFillBackground(true);
  body->setPalette(palette);
  ribbon_ = new Ribbon(MainRibbonSpec(), BuildCommands(), Q(program.program_folder), body);
  ribbon_->move(0, 0);
  connect(ribbon_, &Ribbon::exitRequested, this, &QWidget::close);
  setCentralWidget(body);
  AddCaptions(latest);

  message_ = new QLabel(MessageBarText(), this);
  message_->setAlignment(Qt::AlignCenter);
  message_->setAccessibleName(tr("Barra de mensajes"));
  statusBar()->addWidget(message_, 1);
  statusBar()->setSizeGripEnabled(false);
}

Ribbon::Commands MainWindow::BuildCommands() {
  Ribbon::Commands commands;
  commands["REINDEXA"] = [this] {
    if (!ShowReindexDialog(program_, this)) QApplication::exit(1);
  };
  commands["ABRECALCULO"] = [this] { app::OpenSaleCalculation(program_); };
  commands["ABRECALCULOA"] = [this] { app::OpenAcquisitionCalculation(program_); };
  AddReferenceEditorCommands(commands, program_, this);
  AddTariffCommands(commands, program_, this);
  AddTaxCommands(commands, program_, this);
  AddSaleCommands(commands, program_, this);
  AddAcquisitionCommands(commands, program_, this);
  AddFeeCommands(commands, program_, this);
  AddReportCommands(commands, program_);
  AddUpdateCommands(commands, program_, [this] { ShowLatestData(ComputeLatestData(program_)); });
  return commands;
}

void MainWindow::AddCaptions(const LatestData& latest) {
  const int rows[4] = {20, 22, 24, 26};
  QFont font("Arial");
  font.setPixelSize(16);
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(centralWidget());
    label->setFont(font);
    label->setStyleSheet("color: rgb(0, 0, 128);");
    label->move(50 * kColumnWidth, rows[i] * kRowHeight);
    captions_[i] = label;
  }
  ShowLatestData(latest);
}

void MainWindow::ShowLatestData(const LatestData& latest) {
  const QString texts[4] = {"Ultimo INPC: " + latest.inpc, "Ultima Tasa: " + latest.rate,
                            "Ultima Tabla Art. 154 : " + latest.tariff,
                            "Ultima Tabla de ajuste: " + latest.adjustment};
  for (int i = 0; i < 4; ++i) {
    captions_[i]->setText(texts[i]);
    captions_[i]->setAccessibleName(texts[i]);
    captions_[i]->adjustSize();
  }
}

QString MainWindow::captionText(int row) const { return captions_[row] ? captions_[row]->text() : QString(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (program_.ui.YesNo("¿Desea salir?", "SALIDA")) {
    event->accept();
  } else {
    event->ignore();
  }
}

void InstallSpanish(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Spanish, QLocale::Mexico), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
  QFont::insertSubstitutions("Courier new", {"Liberation Mono", "DejaVu Sans Mono"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
}

bool SaveScreenshots(MainWindow& window, const QString& folder) {
  QDir().mkpath(folder);
  bool ok = true;
  for (int i = 0; i < window.ribbon()->tabCount(); ++i) {
    window.ribbon()->setCurrentTab(i);
    QApplication::processEvents();
    ok = window.grab().save(QDir(folder).filePath(QString("main-window-%1.png").arg(i + 1))) && ok;
  }
  window.ribbon()->setCurrentTab(0);
  return ok;
}

// The program folder: installed from a package (the programs in a "bin"
// folder beside "share/vadrel"), each user's own under the XDG data folder,
// created on first start; otherwise the folder the program is started in.
QString ProgramFolder() {
  const QDir bin(QCoreApplication::applicationDirPath());
  if (bin.dirName() == "bin" && QFileInfo(bin.filePath("../share/vadrel")).isDir()) {
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("vadrel");
    QDir().mkpath(folder);
    return folder;
  }
  return QDir::currentPath();
}

int RunProgram(QApplication& app) {
  InstallSpanish(app);
  QString folder = ProgramFolder();
  EnsureBitmaps(folder);
  QtUi ui(nullptr);
  app::Program program(*FileSystem::Default(), ui);
  if (!app::StartProgram(program, folder.toStdString())) return 1;
  // A new office is offered the reference data built into the program; the
  // captions below then show the loaded months.
  if (qEnvironmentVariable("VADREL_SCREENSHOTS").isEmpty()) app::OfferShippedReference(program);
  // Start-up step 7: a server that cannot be reached is passed over quickly
  // and in silence. A release handed to the updater ends the program here.
  if (app::CheckForUpdatesAtStart(program, RunningProgramInstall()) == app::CheckOutcome::kProgramEnding) {
    static_cast<void>(program.tables.CloseAll());  // closed, and told, before the updater started
    return 0;
  }
  if (program.tables.Get(aliases::TIndices) == nullptr) return 1;  // the set could not be opened again: said why
  const LatestData latest = ComputeLatestData(program);
  int status = 0;
  {
    MainWindow window(program, latest);
    ui.setParent(&window);
    QString shots = qEnvironmentVariable("VADREL_SCREENSHOTS");
    if (!shots.isEmpty()) {
      // Pictures for people who have not run the program: a fixed window size.
      window.resize(1280, 720);
      window.show();
      QApplication::processEvents();
      status = SaveScreenshots(window, shots) ? 0 : 1;
      window.hide();
    } else {
      window.showMaximized();
      status = app.exec();
    }
    ui.setParent(nullptr);
  }
  // The last writes reach the disk on closing: a failure there is told, and
  // the program ends with a failure status.
  if (const Status closed = program.tables.CloseAll(); !closed.ok()) {
    ui.Stop(closed.message());
    status = 1;
  }
  return status;
}

}  // namespace vadrel::ui
