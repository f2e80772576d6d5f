// The main window and the program's start: start-up through the core, the
// window with its ribbon and captions, and the exit question.

#include "ui/shell/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include "core/base/file_system.h"
#include "core/base/picture.h"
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
#include "ui/reference/tariff_commands.h"
#include "app/startup/startup.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

constexpr int kRowHeight = 14;   // the window's text rows and columns, in pixels
constexpr int kColumnWidth = 8;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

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
  AddFeeCommands(commands, program_, this);
  return commands;
}

void MainWindow::AddCaptions(const LatestData& latest) {
  const QString texts[4] = {"Ultimo INPC: " + latest.inpc, "Ultima Tasa: " + latest.rate,
                            "Ultima Tabla Art. 154 : " + latest.tariff,
                            "Ultima Tabla de ajuste: " + latest.adjustment};
  const int rows[4] = {20, 22, 24, 26};
  QFont font("Arial");
  font.setPixelSize(16);
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(texts[i], centralWidget());
    label->setFont(font);
    label->setStyleSheet("color: rgb(0, 0, 128);");
    label->setAccessibleName(texts[i]);
    label->move(50 * kColumnWidth, rows[i] * kRowHeight);
    label->adjustSize();
    captions_[i] = label;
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

int RunProgram(QApplication& app) {
  InstallSpanish(app);
  QString folder = QDir::currentPath();
  EnsureBitmaps(folder);
  QtUi ui(nullptr);
  app::Program program(*FileSystem::Default(), ui);
  if (!app::StartProgram(program, folder.toStdString())) return 1;
  LatestData latest{Q(app::FindLatestInpc(program)), Q(app::FindLatestSurchargeRate(program)),
                    Q(app::FindLatestTariffTable(program)), Q(app::FindLatestAdjustmentTable(program))};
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
