// Ribbon layout: tab bar, one gradient group per tab and buttons placed at
// fixed positions, as the main window's commands are arranged.

#include "ui/shell/ribbon.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "ui/shell/bitmaps.h"
#include "core/store/alias_names.h"

namespace vadrel::ui {
namespace {

// The full height is the 25-pixel tab strip plus the 105-pixel group below it.
constexpr int kRibbonHeight = 130;
constexpr int kTopMargin = 25;
constexpr int kGroupWidth = 1018;
constexpr int kButtonHeight = 80;
// The seven slots are 157 pixels apart, so 150-wide buttons have a 7-pixel gap between them; the
// seventh slot at 945 leaves 73 pixels inside the 1018-wide group, room for a narrow button such
// as the 70-wide ones of the spec.
constexpr int kButtonLefts[] = {3, 160, 317, 474, 631, 788, 945};

// One tab's group: a gradient panel with its caption at the bottom.
class RibbonGroup : public QWidget {
 public:
  RibbonGroup(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    // Height 130 - 25 = 105, which fills the page stack under the tab bar.
    setFixedSize(kGroupWidth, kRibbonHeight - kTopMargin);
    setAccessibleName(caption);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The gradient runs top to bottom, and the stops at 10% and 90% leave flat bands at both ends.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.10, QColor(218, 229, 243));
    shade.setColorAt(0.90, QColor(199, 216, 237));
    painter.fillRect(rect(), shade);
    painter.setPen(QColor(160, 180, 210));
    // With a pen, drawRect reaches one pixel past the right and bottom edges of the rect, so
    // shrinking it by one keeps the border inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(21, 66, 139));
    // The caption sits in a 16-pixel strip whose top is 18 pixels above the bottom edge.
    painter.drawText(QRect(0, height() - 18, width(), 16), Qt::AlignCenter, caption_);
  }

 private:
  QString caption_;
};

// The caption broken into lines that fit the button (a tool button does not
// wrap its text by itself).
QString WrapCaption(const QString& caption, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  // Words are packed greedily: a word joins the current line unless that makes the line wider than
  // width. A single word that is too wide still gets its own line, because it is never split. With
  // an empty caption the result is an empty string.
  for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
    QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join('\n');
}

QToolButton* MakeButton(const RibbonButtonSpec& b, const QString& folder, QWidget* parent) {
  auto* button = new QToolButton(parent);
  QFont font = button->font();
  font.setPixelSize(11);
  button->setFont(font);
  // Wrapping to 8 pixels less than the button leaves room for its frame; accessibleName keeps the
  // unwrapped caption, which is what Ribbon::button matches.
  button->setText(WrapCaption(b.caption, QFontMetrics(font), b.width - 8));
  button->setToolTip(b.tooltip);
  button->setAccessibleName(b.caption);
  button->setAccessibleDescription(b.tooltip);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setIconSize(QSize(32, 32));
  QString path = BitmapPath(folder, b.bitmap);
  if (!path.isEmpty()) button->setIcon(QIcon(path));
  // The size is fixed so that the text does not resize the button; 80 pixels hold the 32-pixel
  // icon plus the wrapped lines.
  button->setFixedSize(b.width, kButtonHeight);
  return button;
}

}  // namespace

const std::vector<RibbonTabSpec>& MainRibbonSpec() {
  // A function-local static is built on the first call, and the returned reference stays valid for
  // the rest of the program. Buttons without a fifth field get the default width of 150.
  static const std::vector<RibbonTabSpec> spec = {
      {"ISR POR ENAJENACION", "Enajenaciones",
       {{"Solo Terreno", "SoloTe.BMP", "ISR por enajenacion de solo terreno", "SOLOTERRENO"},
        {"Solo Construccion", "SoloCon.BMP", "ISR por enajenacion de solo construccion", "SOLOCONST"},
        {"Terreno y Const. misma fecha de adquisicion", "TerCoMi.BMP",
         "ISR por Enajenacion Terreno y Construccion misma fecha de adquisicion", "TERRCONSTMISMA"},
        {"Terreno y Const. diferente fecha de adquisicion", "TerCoDi.BMP",
         "ISR por Enajenacion Terreno y Construccion diferente fecha de adquisicion", "TERRCONST"},
        {"Abrir calculo almacenado", "Abrir.BMP", "Abre calculo previamente guardado", "ABRECALCULO", 70}}},
      {"ISR POR ADQUISICION", "Adquisiciones",
       {{"Donacion", "Donac.BMP", "ISR por Adquisicion por Donacion", "DONACION"},
        {"Adquisicion por Prescripcion", "Prescripc.BMP", "ISR por Adquisicion por prescripcion", "PRESCRIPCION"},
        {"Construcciones o Mejoras a beneficio del Propietario", "ConsMej.BMP",
         "ISR por construcciones o mejoras a beneficio del propietario", "CONSTMEJ"},
        {"Art. 153 de la ley del ISR", "Adq153.BMP", "ISR por Enajenacion Art. 153 LISR", "ART153"},
        {"Art. 189 de la ley del ISR", "Adq189.BMP", "ISR por Enajenacion Art. 189 LISR", "ART189"},
        {"Art. 190 de la ley del ISR", "Adq190.BMP", "ISR por Enajenacion Art. 190 LISR", "ART190"},
        {"Abrir calculo almacenado", "Abrir.BMP", "Abre calculo previamente guardado", "ABRECALCULOA", 70}}},
      {"RECARGOS Y AVALUOS", "Recargos y Avaluos",
       {{"Pagos Extemporaneos", "PagoExt.BMP", "Actualizacion y Recargos para Pagos Extemporaneos", "PAGOEXT"},
        {"Avaluos referidos", "Aval.BMP", "Calculo de Avaluos Referidos", "AVAREF"}}},
      {"OTROS CALCULOS", "Otros Calculos",
       {{"Art. 154", "Calculadora2.BMP", "Calculo detallado de ISR tabla Art. 154", "CALCULOISR154"},
        {"Aranceles notariales", "Aranceles.BMP", "Calculo de aranceles notariales (algunos estados)",
         "CALCULAARANCELES"},
        {"Derechos de registro", "Derechos.BMP", "Calculo de derechos de registro (algunos estados)",
         "CALCULADERECHOS"}}},
      {"TABLAS", aliases::Tablas,
       {{"Tabla art.54", "Art154.BMP", "Edicion de tablas de Art. 154", "BUSCAART154"},
        {"Tabla de ajuste del congreso", "TAju.BMP", "Edicion de tablas de ajuste del congreso", "BUSCATCONGRES"},
        {"Tabla de INPC", "TINPC.BMP", "Edicion de tablas de INPC", "EDTINDICES"},
        {"Tabla de Recargos", "PrevFor.BMP", "Edicion de tabla de Recargos", "EDRECARGOS"},
        {"Salarios Minimos", "SalMin.BMP", "Acualizacion de salarios minimos", "EDSALMIN"},
        {"Actualizacion de tablas por internet", "Actualiza.BMP", "Actualizacion automatica de tablas por internet",
         "ACTUALIZATABLAS"}}},
      {"FORMATOS", "Formatos",
       {{"Editar formato", "editar2.BMP", "Edita formato F. 15c", "EDITAREPORTE"},
        {"Configuracion general", "Config2.BMP", "Configuracion", "FREP_SET"},
        {"Nuevo Formato", "Nuevo2.BMP", "Configuracion", "FREP_NEW"},
        {"Previsualizacion", "Previ.BMP", "Previsualizacion de formato", "PREVREP"}}},
      {"UTILERIAS", "Utilerias",
       {{"Reindexar", "Reindexar.BMP", "Regenera los archivos indices", "REINDEXA"}}},
  };
  return spec;
}

Ribbon::Ribbon(const std::vector<RibbonTabSpec>& spec, const Commands& commands, const QString& program_folder,
               QWidget* parent)
    : QWidget(parent) {
  // The four extra pixels leave a margin under the group.
  setFixedHeight(kRibbonHeight + 4);
  tabs_ = new QTabBar(this);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  // The tab bar and the page stack are placed at absolute positions, not by a layout, so that they
  // line up with the fixed-size groups.
  tabs_->setGeometry(0, 0, kGroupWidth, kTopMargin);
  pages_ = new QStackedWidget(this);
  pages_->setGeometry(0, kTopMargin, kGroupWidth, kRibbonHeight - kTopMargin);
  for (const RibbonTabSpec& tab : spec) {
    // Each tab adds exactly one page, in the same order, so tab index and page index coincide; the
    // currentChanged connection below depends on this.
    int index = tabs_->addTab(tab.title);
    tabs_->setTabToolTip(index, tab.group_caption);
    auto* group = new RibbonGroup(tab.group_caption, pages_);
    group->setAccessibleName(tab.title);
    // Buttons past the seventh in a tab's spec are not created.
    for (size_t i = 0; i < tab.buttons.size() && i < std::size(kButtonLefts); ++i) {
      const RibbonButtonSpec& b = tab.buttons[i];
      QToolButton* button = MakeButton(b, program_folder, group);
      button->move(kButtonLefts[i], 3);
      auto command = commands.find(b.command);
      // A button whose command name is not in the map is still shown, but disabled.
      if (command == commands.end()) {
        button->setEnabled(false);
      } else {
        // The function is copied into the lambda, so the button keeps working after the caller's
        // map, passed by const reference, goes away.
        std::function<void()> run = command.value();
        connect(button, &QToolButton::clicked, this, [run] { run(); });
      }
    }
    pages_->addWidget(group);
  }
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

  exit_ = new QToolButton(this);
  exit_->setToolTip(tr("Salir"));
  exit_->setAccessibleName(tr("Salir"));
  exit_->setAutoRaise(true);
  exit_->setIconSize(QSize(16, 16));
  QString exit_path = BitmapPath(program_folder, "exit.BMP");
  if (!exit_path.isEmpty()) exit_->setIcon(QIcon(exit_path));
  // The exit button sits at x 920 inside the tab strip's height, to the right of the tabs.
  exit_->setGeometry(920, 4, 20, 20);
  // The ribbon only forwards the click; whoever connects to exitRequested decides what closing
  // means.
  connect(exit_, &QToolButton::clicked, this, &Ribbon::exitRequested);
}

int Ribbon::tabCount() const { return tabs_->count(); }

void Ribbon::setCurrentTab(int index) { tabs_->setCurrentIndex(index); }

// A negative tab searches every page in order and returns the first match. For example, "Abrir
// calculo almacenado" appears on tabs 0 and 1, and without a tab the one on tab 0 is found. The
// exit button is a child of the ribbon, not of any page, so it is never returned here.
QToolButton* Ribbon::button(const QString& caption, int tab) const {
  for (int i = 0; i < pages_->count(); ++i) {
    if (tab >= 0 && i != tab) continue;
    const auto buttons = pages_->widget(i)->findChildren<QToolButton*>();
    for (QToolButton* b : buttons) {
      if (b->accessibleName() == caption) return b;
    }
  }
  return nullptr;
}

}  // namespace vadrel::ui
