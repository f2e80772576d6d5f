// The designer: a scene in millimetres (one scene unit is 1 mm) with the
// page and its items, beside a panel of the current item's values. The
// format itself (format_) is the one truth: the scene and the panel show it
// and every change goes into it first.

#include "ui/runner/format_designer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QStyleOptionGraphicsItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/base/text.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"

namespace vadrel::ui {

namespace {

// Half the side of the square around the lower right corner in which a press starts sizing instead
// of moving.
constexpr double kGrip = 2.5;     // mm: the lower right corner that sizes an item
constexpr double kMinSize = 1.0;  // mm: the smallest text or box
constexpr double kViewScale = 3.0;  // screen pixels per mm at the start

// Rounds to the nearest tenth of a millimetre, the step of the panel's spin boxes: 7.06 gives
// 70.6, rounded to 71, so 7.1.
double Tenth(double mm) { return std::round(mm * 10) / 10; }

// The empty string comes back only for a kind value outside the four listed.
QString KindName(app::ReportItemKind kind) {
  switch (kind) {
    case app::ReportItemKind::kText:
      return FormatDesigner::tr("Texto");
    case app::ReportItemKind::kField:
      return FormatDesigner::tr("Campo de datos");
    case app::ReportItemKind::kLine:
      return FormatDesigner::tr("Línea");
    case app::ReportItemKind::kBox:
      return FormatDesigner::tr("Caja");
  }
  return QString();
}

bool IsTextLike(app::ReportItemKind kind) {
  return kind == app::ReportItemKind::kText || kind == app::ReportItemKind::kField;
}

}  // namespace

// One item on the page: drawn as it will print (a field shows its name in
// brackets), moved by dragging, sized by dragging its lower right corner.
class DesignItem : public QGraphicsItem {
 public:
  // index is the item's position in format_.items, used in every call back to the designer; item
  // is a copy, so a drag changes only this copy until the mouse release reports it.
  DesignItem(FormatDesigner* designer, int index, const app::ReportItem& item, QSizeF page)
      : designer_(designer), index_(index), item_(item), page_(page) {
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setPos(item.left, item.top);
  }

  // The 1 mm margin also holds the selection square drawn in paint, which reaches 0.8 mm past the
  // corner.
  QRectF boundingRect() const override {
    // A line of no width or height still has room to be caught.
    return QRectF(0, 0, item_.width, item_.height).normalized().adjusted(-1, -1, 1, 1);
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QRectF box(0, 0, item_.width, item_.height);
    QPen pen(Qt::black);
    switch (item_.kind) {
      case app::ReportItemKind::kLine:
        // A pen of 0 stands for the default width, the same rule the panel follows when it stores
        // the default as 0.
        pen.setWidthF(item_.pen == 0 ? app::kReportDefaultPen : item_.pen);
        painter->setPen(pen);
        painter->drawLine(QPointF(0, 0), QPointF(item_.width, item_.height));
        break;
      case app::ReportItemKind::kBox:
        pen.setWidthF(item_.pen == 0 ? app::kReportDefaultPen : item_.pen);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        break;
      default: {
        // Width 0 makes a cosmetic pen, one screen pixel wide at any zoom, so the dotted frame of
        // a text or field does not thicken as the view is scaled.
        QPen frame(QColor(150, 150, 150));
        frame.setStyle(Qt::DotLine);
        frame.setWidthF(0);
        painter->setPen(frame);
        painter->drawRect(box);
        QFont font(QString::fromStdString(Trim(item_.font).empty() ? app::kReportDefaultFont : item_.font));
        // Points to millimetres: the scene is drawn in mm.
        const double points = item_.font_size == 0 ? app::kReportDefaultFontSize : item_.font_size;
        // Points to mm, times 10 because the painter is scaled to tenths below and a pixel size is
        // a whole number: 10 pt is 3.53 mm, so 35 pixels of a tenth, about 3.5 mm; the floor of 1
        // keeps a tiny size valid.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 25.4 / 72 * 10))));
        font.setBold(item_.bold);
        painter->save();
        painter->scale(0.1, 0.1);  // the font is sized in tenths of a mm
        painter->setFont(font);
        painter->setPen(item_.kind == app::ReportItemKind::kField ? QColor(0, 0, 160) : QColor(Qt::black));
        // TextDontClip lets text longer than its box run past it instead of being cut.
        int align = Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
        // Any alignment other than right or centre is drawn left.
        align |= item_.align == app::ReportAlign::kRight    ? Qt::AlignRight
                 : item_.align == app::ReportAlign::kCenter ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
        const QString shown = item_.kind == app::ReportItemKind::kField
                                  ? QStringLiteral("[%1]").arg(QString::fromStdString(item_.text))
                                  : QString::fromStdString(item_.text);
        // The text rectangle is multiplied by 10 to match the painter's tenths.
        painter->drawText(QRectF(0, 0, item_.width * 10, item_.height * 10), align, shown);
        painter->restore();
        break;
      }
    }
    if (isSelected()) {
      QPen mark(QColor(220, 0, 0));
      mark.setWidthF(0);
      mark.setStyle(Qt::DashLine);
      painter->setPen(mark);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(boundingRect());
      // The small square marks the sizing corner; at 0.8 mm each way it stays inside the 1 mm
      // margin of boundingRect, so it is repainted with the item.
      painter->fillRect(QRectF(item_.width - 0.8, item_.height - 0.8, 1.6, 1.6), QColor(220, 0, 0));
    }
  }

  // The item's values changed in the panel.
  void Refresh(const app::ReportItem& item) {
    // prepareGeometryChange comes before the new size is stored, so the scene drops the old
    // bounding rectangle; setPos then passes through itemChange and is held on the page.
    prepareGeometryChange();
    item_ = item;
    setPos(item.left, item.top);
    update();
  }

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override {
    if (change == ItemPositionChange) {
      // Kept on the page: a format's items lie inside it.
      QPointF p = value.toPointF();
      // The upper bound is floored at 0, so an item wider than the page is pinned at the left edge
      // rather than given an empty range: page 100 and width 120 give 0 to 0. Rounding to tenths
      // keeps dragging on the grid of the spin boxes.
      p.setX(std::clamp(Tenth(p.x()), 0.0, std::max(0.0, page_.width() - item_.width)));
      p.setY(std::clamp(Tenth(p.y()), 0.0, std::max(0.0, page_.height() - item_.height)));
      return p;
    }
    // Only a gain of selection is reported; the designer sets current_ before it selects a shape
    // itself, so the call returns early there and does not loop.
    if (change == ItemSelectedHasChanged && value.toBool()) designer_->Select(index_);
    return QGraphicsItem::itemChange(change, value);
  }

  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    const QPointF at = event->pos();
    // Both axes must be within kGrip of the corner: for an item 40 by 5, a press at (38, 4) is 2
    // and 1 away, so it sizes; at (30, 4) it moves.
    sizing_ = std::abs(at.x() - item_.width) <= kGrip && std::abs(at.y() - item_.height) <= kGrip;
    QGraphicsItem::mousePressEvent(event);
  }

  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    // While sizing, the base handler is not called, so the item stays put and only its width and
    // height change.
    if (!sizing_) {
      QGraphicsItem::mouseMoveEvent(event);
      return;
    }
    // Texts, fields and boxes keep at least kMinSize; a line may reach 0 in one direction, being
    // horizontal or vertical.
    const double min = IsTextLike(item_.kind) || item_.kind == app::ReportItemKind::kBox ? kMinSize : 0;
    prepareGeometryChange();
    // The size is bounded by what remains of the page from the item's position and cannot go below
    // the minimum, so a line runs only right or down from its start.
    item_.width = std::clamp(Tenth(event->pos().x()), min, page_.width() - pos().x());
    item_.height = std::clamp(Tenth(event->pos().y()), min, page_.height() - pos().y());
    // A line with both sizes 0 would be a point, so it keeps a width of one tenth.
    if (item_.kind == app::ReportItemKind::kLine && item_.width == 0 && item_.height == 0) item_.width = 0.1;
    update();
  }

  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsItem::mouseReleaseEvent(event);
    sizing_ = false;
    // Position and size go back in one call after the base handler has finished the move; a plain
    // click reports unchanged values, which ItemMoved ignores.
    designer_->ItemMoved(index_, pos().x(), pos().y(), item_.width, item_.height);
  }

 private:
  FormatDesigner* designer_;
  int index_;
  app::ReportItem item_;
  QSizeF page_;
  // True from a press on the corner until the release.
  bool sizing_ = false;
};

FormatDesigner::FormatDesigner(FileSystem& fs, Ui& ui, std::string program_folder, std::string path,
                               app::ReportFormat format, QWidget* parent)
    : QDialog(parent),
      fs_(fs),
      ui_(ui),
      program_folder_(std::move(program_folder)),
      path_(std::move(path)),
      format_(std::move(format)) {
  // The [*] marker is where Qt shows the modified mark once setWindowModified(true) is called.
  setWindowTitle(path_.empty() ? tr("Nuevo formato[*]")
                               : tr("Formato %1[*]").arg(QString::fromStdString(BaseName(path_))));
  auto* layout = new QHBoxLayout(this);
  scene_ = new QGraphicsScene(this);
  view_ = new QGraphicsView(scene_, this);
  view_->setObjectName(QStringLiteral("page"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setBackgroundBrush(QColor(128, 128, 128));
  view_->scale(kViewScale, kViewScale);
  layout->addWidget(view_, 1);
  auto* panel = new QWidget(this);
  // The panel must exist before RebuildScene and ShowCurrent, since ShowCurrent fills its
  // controls.
  BuildPanel(panel);
  layout->addWidget(panel);
  RebuildScene();
  ShowCurrent();
  resize(1100, 800);
}

FormatDesigner::~FormatDesigner() = default;

void FormatDesigner::BuildPanel(QWidget* panel) {
  auto* column = new QVBoxLayout(panel);
  // Every millimetre control shares this setup: one decimal, matching the tenths that Tenth keeps.
  auto spin = [panel](const char* name, double low, double high) {
    auto* box = new QDoubleSpinBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
  };

  auto* page = new QGroupBox(tr("Página"), panel);
  auto* page_form = new QFormLayout(page);
  page_width_ = spin("pageWidth", 1, app::kReportMaxPageSize);
  page_height_ = spin("pageHeight", 1, app::kReportMaxPageSize);
  data_name_ = new QLineEdit(page);
  data_name_->setObjectName(QStringLiteral("dataName"));
  data_name_->setToolTip(tr("La tabla de la carpeta del programa que da un registro por página (F15CAgs, Presup)"));
  page_form->addRow(tr("Ancho:"), page_width_);
  page_form->addRow(tr("Alto:"), page_height_);
  page_form->addRow(tr("Tabla de datos:"), data_name_);
  column->addWidget(page);

  auto* add = new QGroupBox(tr("Agregar"), panel);
  auto* add_row = new QHBoxLayout(add);
  const struct {
    const char* name;
    QString caption;
    app::ReportItemKind kind;
  } adds[] = {{"addText", tr("Texto"), app::ReportItemKind::kText},
              {"addField", tr("Campo"), app::ReportItemKind::kField},
              {"addLine", tr("Línea"), app::ReportItemKind::kLine},
              {"addBox", tr("Caja"), app::ReportItemKind::kBox}};
  for (const auto& a : adds) {
    auto* button = new QPushButton(a.caption, add);
    button->setObjectName(QString::fromLatin1(a.name));
    // Not auto-default, so Enter typed in a field of the dialog does not press one of these
    // buttons.
    button->setAutoDefault(false);
    const app::ReportItemKind kind = a.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { AddItem(kind); });
    add_row->addWidget(button);
  }
  column->addWidget(add);

  auto* element = new QGroupBox(tr("Elemento"), panel);
  auto* form = new QFormLayout(element);
  kind_ = new QLabel(element);
  kind_->setObjectName(QStringLiteral("itemKind"));
  text_ = new QLineEdit(element);
  text_->setObjectName(QStringLiteral("itemText"));
  // The completer reads this model, so LoadFieldNames changes the suggestions just by replacing
  // its list.
  field_names_ = new QStringListModel(this);
  auto* completer = new QCompleter(field_names_, text_);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  text_->setCompleter(completer);
  left_ = spin("itemLeft", 0, app::kReportMaxPageSize);
  top_ = spin("itemTop", 0, app::kReportMaxPageSize);
  width_ = spin("itemWidth", 0, app::kReportMaxPageSize);
  height_ = spin("itemHeight", 0, app::kReportMaxPageSize);
  font_ = new QFontComboBox(element);
  font_->setObjectName(QStringLiteral("itemFont"));
  font_size_ = new QDoubleSpinBox(element);
  font_size_->setObjectName(QStringLiteral("itemFontSize"));
  font_size_->setRange(4, 144);
  font_size_->setDecimals(1);
  font_size_->setSuffix(QStringLiteral(" pt"));
  bold_ = new QCheckBox(tr("Negrita"), element);
  bold_->setObjectName(QStringLiteral("itemBold"));
  align_ = new QComboBox(element);
  align_->setObjectName(QStringLiteral("itemAlign"));
  align_->addItem(tr("Izquierda"), QStringLiteral("L"));
  align_->addItem(tr("Centro"), QStringLiteral("C"));
  align_->addItem(tr("Derecha"), QStringLiteral("R"));
  picture_ = new QLineEdit(element);
  picture_->setObjectName(QStringLiteral("itemPicture"));
  picture_->setToolTip(tr("Máscara de un campo numérico, como $999,999,999,999"));
  pen_ = new QDoubleSpinBox(element);
  pen_->setObjectName(QStringLiteral("itemPen"));
  pen_->setRange(0, 10);
  pen_->setDecimals(2);
  pen_->setSingleStep(0.05);
  pen_->setSuffix(QStringLiteral(" mm"));
  form->addRow(tr("Tipo:"), kind_);
  form->addRow(tr("Texto o campo:"), text_);
  form->addRow(tr("Izquierda:"), left_);
  form->addRow(tr("Arriba:"), top_);
  form->addRow(tr("Ancho:"), width_);
  form->addRow(tr("Alto:"), height_);
  form->addRow(tr("Letra:"), font_);
  form->addRow(tr("Tamaño:"), font_size_);
  form->addRow(QString(), bold_);
  form->addRow(tr("Alineación:"), align_);
  form->addRow(tr("Máscara:"), picture_);
  form->addRow(tr("Grosor de línea:"), pen_);
  remove_ = new QPushButton(tr("Eliminar elemento"), element);
  remove_->setObjectName(QStringLiteral("remove"));
  remove_->setAutoDefault(false);
  form->addRow(QString(), remove_);
  column->addWidget(element);
  column->addStretch(1);

  auto* save = new QPushButton(tr("Guardar"), panel);
  save->setObjectName(QStringLiteral("save"));
  save->setAutoDefault(false);
  auto* close = new QPushButton(tr("Cerrar"), panel);
  close->setObjectName(QStringLiteral("close"));
  close->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(close);
  column->addLayout(buttons);

  LoadFieldNames();
  // The page values are set before the connections below exist, and under loading_ as well, so the
  // starting values do not mark the format modified.
  loading_ = true;
  page_width_->setValue(format_.page_width);
  page_height_->setValue(format_.page_height);
  data_name_->setText(QString::fromStdString(format_.data_name));
  loading_ = false;

  // Save's result is dropped: a failure has already shown its own message.
  connect(save, &QPushButton::clicked, this, [this] { (void)Save(); });
  // Close goes through reject, as Escape does, so unsaved changes are asked about either way.
  connect(close, &QPushButton::clicked, this, &FormatDesigner::reject);
  connect(remove_, &QPushButton::clicked, this, &FormatDesigner::RemoveCurrent);
  for (QDoubleSpinBox* box : {page_width_, page_height_}) {
    // Width, height and the data name all go through PageChanged, which reads all three at once.
    connect(box, &QDoubleSpinBox::valueChanged, this, &FormatDesigner::PageChanged);
  }
  connect(data_name_, &QLineEdit::textChanged, this, &FormatDesigner::PageChanged);
  // Each control changes its own value of the item and nothing else, so
  // moving an item never touches its font, say.
  connect(left_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { Edit([v](app::ReportItem& item) { item.left = Tenth(v); }); });
  connect(top_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { Edit([v](app::ReportItem& item) { item.top = Tenth(v); }); });
  connect(width_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { Edit([v](app::ReportItem& item) { item.width = Tenth(v); }); });
  connect(height_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { Edit([v](app::ReportItem& item) { item.height = Tenth(v); }); });
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) {
    Edit([&text](app::ReportItem& item) {
      item.text = text.toStdString();
      // A field's name is stored without surrounding blanks; a text keeps its spaces.
      if (item.kind == app::ReportItemKind::kField) item.text = Trim(item.text);
    });
  });
  connect(picture_, &QLineEdit::textChanged, this,
          [this](const QString& text) { Edit([&text](app::ReportItem& item) { item.picture = text.toStdString(); }); });
  // The default font is stored as blank, so the file names a font only when
  // the office chose one.
  connect(font_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    const std::string family = font.family().toStdString();
    Edit([&family](app::ReportItem& item) { item.font = family == app::kReportDefaultFont ? "" : family; });
  });
  connect(font_size_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    Edit([v](app::ReportItem& item) { item.font_size = v == app::kReportDefaultFontSize ? 0 : v; });
  });
  connect(bold_, &QCheckBox::toggled, this,
          [this](bool on) { Edit([on](app::ReportItem& item) { item.bold = on; }); });
  connect(align_, &QComboBox::currentIndexChanged, this, [this] {
    // The item data is the one-letter code L, C or R; its character code is cast to the alignment,
    // and ShowCurrent looks it up the same way.
    const char code = align_->currentData().toString().toLatin1().at(0);
    Edit([code](app::ReportItem& item) { item.align = static_cast<app::ReportAlign>(code); });
  });
  connect(pen_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    Edit([v](app::ReportItem& item) { item.pen = v == app::kReportDefaultPen ? 0 : v; });
  });
}

void FormatDesigner::RebuildScene() {
  // clear deletes every item of the scene, the page rectangle included, so the pointers in shapes_
  // are dropped with them.
  scene_->clear();
  shapes_.clear();
  // The white page sits below the items at z -1, with the grey view background around it.
  page_ = scene_->addRect(QRectF(0, 0, format_.page_width, format_.page_height), QPen(Qt::NoPen), Qt::white);
  page_->setZValue(-1);
  const QSizeF page(format_.page_width, format_.page_height);
  for (size_t i = 0; i < format_.items.size(); ++i) {
    // Each shape gets its index and a copy of the page size for its clamps, so a change of page
    // size needs this rebuild.
    auto* shape = new DesignItem(this, static_cast<int>(i), format_.items[i], page);
    scene_->addItem(shape);
    shapes_.push_back(shape);
  }
  // A margin of 10 mm around the page: a 200 by 100 page gives a scene rectangle from (-10, -10),
  // 220 by 120.
  scene_->setSceneRect(QRectF(-10, -10, format_.page_width + 20, format_.page_height + 20));
  // A current index past the end is dropped; otherwise its shape is reselected, and Select returns
  // early since that index is already current.
  if (current_ >= static_cast<int>(shapes_.size())) current_ = -1;
  if (current_ >= 0) shapes_[current_]->setSelected(true);
}

void FormatDesigner::ShowCurrent() {
  loading_ = true;
  const bool have = current_ >= 0;
  // First every control follows whether an item is current; below, those that do not apply to its
  // kind are turned off again.
  for (QWidget* w : std::initializer_list<QWidget*>{text_, left_, top_, width_, height_, font_, font_size_, bold_,
                                                    align_, picture_, pen_, remove_}) {
    w->setEnabled(have);
  }
  if (have) {
    const app::ReportItem& item = format_.items[current_];
    const bool text_like = IsTextLike(item.kind);
    kind_->setText(KindName(item.kind));
    text_->setText(QString::fromStdString(item.text));
    text_->setEnabled(text_like);
    left_->setValue(item.left);
    top_->setValue(item.top);
    width_->setValue(item.width);
    height_->setValue(item.height);
    // A blank font, size 0 and pen 0 are shown as the defaults they stand for.
    font_->setCurrentFont(QFont(QString::fromStdString(Trim(item.font).empty() ? app::kReportDefaultFont : item.font)));
    font_size_->setValue(item.font_size == 0 ? app::kReportDefaultFontSize : item.font_size);
    bold_->setChecked(item.bold);
    // An alignment code not in the list gives -1 from findData, shown as the first entry, left.
    align_->setCurrentIndex(std::max(0, align_->findData(QString(QChar::fromLatin1(static_cast<char>(item.align))))));
    picture_->setText(QString::fromStdString(item.picture));
    pen_->setValue(item.pen == 0 ? app::kReportDefaultPen : item.pen);
    // Font, size, bold and alignment apply to texts and fields, the mask only to fields, the pen
    // width only to lines and boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{font_, font_size_, bold_, align_}) w->setEnabled(text_like);
    picture_->setEnabled(item.kind == app::ReportItemKind::kField);
    pen_->setEnabled(!text_like);
  } else {
    kind_->setText(tr("(ninguno)"));
    text_->clear();
    picture_->clear();
  }
  loading_ = false;
}

void FormatDesigner::Edit(const std::function<void(app::ReportItem&)>& change) {
  // Setting a control while the panel is filled fires its signal; loading_ turns that back here,
  // so showing an item never changes it or marks it modified.
  if (loading_ || current_ < 0) return;
  // The format is changed first and the shape is then refreshed from it.
  app::ReportItem& item = format_.items[current_];
  change(item);
  shapes_[current_]->Refresh(item);
  MarkModified();
}

void FormatDesigner::PageChanged() {
  if (loading_) return;
  // The page size is rounded to tenths like the items' values.
  format_.page_width = Tenth(page_width_->value());
  format_.page_height = Tenth(page_height_->value());
  const std::string data_name = Trim(data_name_->text().toStdString());
  // The field names are reloaded only when the trimmed name really changed, not on each size
  // change.
  if (data_name != format_.data_name) {
    format_.data_name = data_name;
    LoadFieldNames();
  }
  // The scene is rebuilt for the new page rectangle and for the page size each shape keeps.
  RebuildScene();
  MarkModified();
}

QStringList FormatDesigner::field_names() const { return field_names_->stringList(); }

void FormatDesigner::LoadFieldNames() {
  QStringList names;
  const std::string data_name = Trim(format_.data_name);
  // The catalogue's tables come first; only a name not found there is looked for as a file.
  if (const store::TableSpec* spec = data_name.empty() ? nullptr : store::FindTable(data_name)) {
    for (const xbase::FieldDef& f : spec->fields) names << QString::fromStdString(f.name);
  } else if (!data_name.empty()) {
    // A table of the office's own: its fields as the file has them, when it
    // can be read now (failing that, names are simply typed).
    std::string path;
    std::unique_ptr<xbase::Table> table;
    // ResolvePathNoCase finds the .dbf whatever the case of its name; an ok status with an empty
    // path means there is no such file.
    if (ResolvePathNoCase(fs_, JoinPath(program_folder_, data_name + ".dbf"), &path).ok() && !path.empty() &&
        xbase::Table::Open(fs_, path, xbase::ShareMode::kShared, &table).ok()) {
      for (const xbase::FieldDef& f : table->fields()) names << QString::fromStdString(f.name);
      (void)table->Close();  // only read
    }
  }
  // Replacing the list also clears the names of a previous table when the new one gives none.
  field_names_->setStringList(names);
}

void FormatDesigner::MarkModified() {
  modified_ = true;
  setWindowModified(true);
}

void FormatDesigner::Select(int index) {
  // Reentry from the shape's itemChange arrives here with the same index and stops.
  if (index == current_) return;
  current_ = index;
  // current_ is already set before setSelected, because selecting the shape calls back into
  // Select.
  if (index >= 0 && index < static_cast<int>(shapes_.size()) && !shapes_[index]->isSelected()) {
    scene_->clearSelection();
    shapes_[index]->setSelected(true);
  }
  ShowCurrent();
}

void FormatDesigner::ItemMoved(int index, double left, double top, double width, double height) {
  if (index < 0 || index >= static_cast<int>(format_.items.size())) return;
  app::ReportItem& item = format_.items[index];
  // Values are compared after rounding, so a click that moves nothing leaves the format
  // unmodified.
  if (item.left == Tenth(left) && item.top == Tenth(top) && item.width == Tenth(width) &&
      item.height == Tenth(height)) {
    return;
  }
  item.left = Tenth(left);
  item.top = Tenth(top);
  item.width = Tenth(width);
  item.height = Tenth(height);
  MarkModified();
  // The panel is refreshed only when the moved item is the one it shows.
  if (index == current_) ShowCurrent();
}

void FormatDesigner::AddItem(app::ReportItemKind kind) {
  app::ReportItem item;
  item.kind = kind;
  // Placed 10 mm from the corner, or at a quarter of the page on a small one: a 20 mm wide page
  // puts it at 5.
  item.left = std::min(10.0, format_.page_width / 4);
  item.top = std::min(10.0, format_.page_height / 4);
  switch (kind) {
    case app::ReportItemKind::kText:
      item.text = tr("Texto").toStdString();
      item.width = 40;
      item.height = 5;
      break;
    case app::ReportItemKind::kField:
      item.text = "CAMPO";
      item.width = 40;
      item.height = 5;
      break;
    case app::ReportItemKind::kLine:
      item.width = 50;
      item.height = 0;
      break;
    case app::ReportItemKind::kBox:
      item.width = 50;
      item.height = 20;
      break;
  }
  // Trimmed so the new item stays on the page: a 40 mm text at 5 on a 20 mm wide page gets width
  // 15.
  item.width = std::min(item.width, format_.page_width - item.left);
  item.height = std::min(item.height, format_.page_height - item.top);
  format_.items.push_back(item);
  // The new item becomes current before the rebuild, which then selects its shape.
  current_ = static_cast<int>(format_.items.size()) - 1;
  RebuildScene();
  ShowCurrent();
  MarkModified();
}

void FormatDesigner::RemoveCurrent() {
  if (current_ < 0) return;
  // Erasing shifts later items down one place, and each shape holds its index, so the scene is
  // rebuilt to renumber them.
  format_.items.erase(format_.items.begin() + current_);
  current_ = -1;
  RebuildScene();
  ShowCurrent();
  MarkModified();
}

bool FormatDesigner::AskName(std::string* path) {
  const std::optional<std::string> answer =
      ui_.InputText(tr("Nuevo formato").toStdString(), tr("Nombre del formato:").toStdString(), "");
  // A cancelled input box ends without a message.
  if (!answer) return false;
  std::string name = Trim(*answer);
  // Refused: a blank name, any path separator, or the extension alone in any case.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      Trim(ToUpperAscii(name)) == ".FRX") {
    ui_.Warning(tr("Nombre invalido").toStdString());
    return false;
  }
  const std::string upper = ToUpperAscii(name);
  // The extension is added unless the name already ends with it in any case: factura gives
  // factura.FRX, while Factura.frx is kept.
  if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".FRX") != 0) name += ".FRX";
  std::string found;
  // The lookup ignores case, so an existing file is found however its name is typed; a failed
  // lookup stops with its message.
  Status st = ResolvePathNoCase(fs_, JoinPath(program_folder_, name), &found);
  if (!st.ok()) {
    ui_.Stop(st.message());
    return false;
  }
  if (!found.empty() &&
      !ui_.YesNo(tr("Ya existe el formato %1. ¿Desea reemplazarlo?").arg(QString::fromStdString(BaseName(found)))
                     .toStdString())) {
    return false;
  }
  *path = found.empty() ? JoinPath(program_folder_, name) : found;
  return true;
}

bool FormatDesigner::Save() {
  std::string path = path_;
  // A new format asks for its name first; cancelling or a refused name leaves it unsaved and path_
  // empty.
  if (path.empty() && !AskName(&path)) return false;
  Status st = app::WriteReportFormat(fs_, path, format_);
  if (!st.ok()) {
    ui_.Stop(tr("No se pudo guardar el formato: ").toStdString() + st.message());
    return false;
  }
  // Items saved now carry their record numbers in the file, so a later
  // message names them as the file does.
  for (size_t i = 0; i < format_.items.size(); ++i) format_.items[i].record = static_cast<int>(i) + 2;
  // path_ is set only after a good write, so later saves go to the same file without asking.
  path_ = path;
  modified_ = false;
  setWindowModified(false);
  setWindowTitle(tr("Formato %1[*]").arg(QString::fromStdString(BaseName(path_))));
  return true;
}

void FormatDesigner::reject() {
  // The dialog closes unless the office chose to save and the save failed; answering no closes it
  // without saving.
  if (modified_ && ui_.YesNo(tr("¿Desea guardar los cambios del formato?").toStdString()) && !Save()) return;
  QDialog::reject();
}

Status RunFormatDesigner(FileSystem& fs, Ui& ui, const std::string& program_folder, const std::string& report,
                         QWidget* parent) {
  std::string name = Trim(report);
  const std::string upper = ToUpperAscii(name);
  std::string stem = upper;
  // The extension is stripped only to test for a blank name, and the name as typed is what is
  // looked up: " .frx" is blank, so a new format opens.
  if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".FRX") == 0) stem.resize(stem.size() - 4);
  const bool blank = Trim(stem).empty();
  app::ReportFormat format;
  std::string path;
  if (!blank) {
    const std::string wanted = JoinPath(program_folder, name);
    // A lookup error or a missing file returns before any window is created.
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, wanted, &path));
    if (path.empty()) return Status::NotFound(name + ": no such report format in " + program_folder);
    VADREL_RETURN_IF_ERROR(app::ReadReportFormat(fs, path, &format));
  }
  // A blank name leaves path empty and format default-constructed, so the title shows a new format
  // and the first save asks for a name.
  FormatDesigner designer(fs, ui, program_folder, path, std::move(format), parent);
  designer.setWindowState(designer.windowState() | Qt::WindowMaximized);
  designer.exec();
  // Ok however the designer was closed, saved or not.
  return Status::Ok();
}

}  // namespace vadrel::ui
