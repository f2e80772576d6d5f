// Widget kit tests: the background gradients, the entry fields with their
// pictures, confirmation and validation, the date field, the bound controls,
// the bitmap buttons and the tabbed folder, driven through real widgets.

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/base/date.h"
#include "core/base/picture.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/gradient.h"
#include "ui/kit/gradient_dialog.h"
#include "ui/kit/masked_field.h"
#include "core/store/program_values.h"
#include "core/store/value_store.h"

using vadrel::Date;
using vadrel::store::ValueStore;
using namespace vadrel::ui;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Colours read back from painted pixels may differ by rounding.
bool Near(QColor got, QColor want, int tolerance = 3) {
  return std::abs(got.red() - want.red()) <= tolerance &&
         std::abs(got.green() - want.green()) <= tolerance &&
         std::abs(got.blue() - want.blue()) <= tolerance;
}

QString Rgb(QColor c) { return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

// A window with a row of widgets in tab order, shown and active.
class Screen : public QWidget {
 public:
  Screen() { new QVBoxLayout(this); }
  template <class W>
  W* Add(W* w) {
    layout()->addWidget(w);
    return w;
  }
  bool Open() {
    show();
    activateWindow();
    return QTest::qWaitForWindowActive(this);
  }
};

// What uic makes of a small form: one label and one button on a dialog.
struct SampleForm {
  QLabel* label = nullptr;
  QToolButton* button = nullptr;
  void setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("SAMPLE_GRALES"));
    dialog->resize(120, 80);
    auto* layout = new QVBoxLayout(dialog);
    label = new QLabel(QStringLiteral("Numero:"), dialog);
    button = new QToolButton(dialog);
    layout->addWidget(label);
    layout->addWidget(button);
  }
};

}  // namespace

class WidgetKitTest : public QObject {
  Q_OBJECT

 private slots:
  // --- gradients
  void programGradientsParseToTheirBands();
  void windowsColorValues_data();
  void windowsColorValues();
  void malformedGradientTextGivesNoBands_data();
  void malformedGradientTextGivesNoBands();
  void dialogPaintsItsGradientTopToBottom();
  void dialogWithoutGradientKeepsPlainBackground();
  void formDialogBuildsItsFormOnTheGradient();
  void folderPagesPaintTheFolderGradient();
  void folderPagesNameTabsAndStepThroughPages();

  // --- entry fields
  void numberFieldShowsItsPicture_data();
  void numberFieldShowsItsPicture();
  void editingShowsPlainNumberAndEnterStoresAndMovesOn();
  void typingIsBoundedByThePicture_data();
  void typingIsBoundedByThePicture();
  void leavingWithTabRunsValidation();
  void refusedValueOnClickTakesFocusBackWithoutConfirmingNeighbour();
  void textFieldKeepsBoundTextWithMaxLength();

  // --- date field
  void dateFieldShowsEmptyDateAsEmpty();
  void dateFieldStoresTypedDate_data();
  void dateFieldStoresTypedDate();
  void dateFieldRefusesDayThatDoesNotExist();
  void calendarPickFillsTheField();

  // --- bound controls
  void checkBoxWritesLogicalAndCallsBack();
  void radioGroupWritesPositionAndCallsBack();
  void comboBoxWritesNumberOrText();

  // --- bitmap buttons
  void bitmapButtonFindsBitmapWhateverTheCase();
  void bitmapButtonWithoutBitmapShowsCaption();
};

// ---------------------------------------------------------------- gradients

void WidgetKitTest::programGradientsParseToTheirBands() {
  ValueStore values;
  vadrel::store::DeclareProgramValues(values);

  const Gradient dialog = Gradient::FromStore(values, "WBGRADDLG");
  QCOMPARE(dialog.bands().size(), size_t{2});
  QCOMPARE(dialog.bands()[0].fraction, 0.5);
  QCOMPARE(dialog.bands()[0].start, QColor(194, 217, 240));
  QCOMPARE(dialog.bands()[0].end, QColor(252, 253, 254));
  QCOMPARE(dialog.bands()[1].fraction, 0.5);
  QCOMPARE(dialog.bands()[1].start, QColor(252, 253, 254));
  QCOMPARE(dialog.bands()[1].end, QColor(191, 219, 255));

  const Gradient folder = Gradient::FromStore(values, "WBGRADFOL");
  QCOMPARE(folder.bands().size(), size_t{1});
  QCOMPARE(folder.bands()[0].fraction, 1.0);
  QCOMPARE(folder.bands()[0].start, QColor(252, 252, 254));
  QCOMPARE(folder.bands()[0].end, QColor(191, 219, 255));

  // The defaults of dialogs and folders are the same start values.
  QCOMPARE(Gradient::ProgramDialog().bands().size(), size_t{2});
  QCOMPARE(Gradient::ProgramFolder().bands()[0].start, QColor(252, 252, 254));
}

void WidgetKitTest::windowsColorValues_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QColor>("color");
  QTest::newRow("dialog middle") << "{{1,16711164,0}}" << QColor(252, 253, 254);
  QTest::newRow("pure red") << "{{1,255,0}}" << QColor(255, 0, 0);
  QTest::newRow("pure blue") << "{{1,16711680,0}}" << QColor(0, 0, 255);
  QTest::newRow("white") << "{{1,16777215,0}}" << QColor(255, 255, 255);
  QTest::newRow("nRGB any case, blanks") << "{ { 1 , NRGB ( 1 , 2 , 3 ) , 0 } }" << QColor(1, 2, 3);
}

void WidgetKitTest::windowsColorValues() {
  QFETCH(QString, text);
  QFETCH(QColor, color);
  const Gradient g = Gradient::Parse(text.toStdString());
  QCOMPARE(g.bands().size(), size_t{1});
  QCOMPARE(g.bands()[0].start, color);
  QCOMPARE(g.bands()[0].end, QColor(0, 0, 0));
}

void WidgetKitTest::malformedGradientTextGivesNoBands_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << "";
  QTest::newRow("no bands") << "{ }";
  QTest::newRow("unclosed") << "{ {0.5, 1, 2}";
  QTest::newRow("missing end colour") << "{ {0.5, nRGB(1,2,3)} }";
  QTest::newRow("part over 255") << "{ {0.5, nRGB(256,0,0), 0} }";
  QTest::newRow("two parts") << "{ {0.5, nRGB(1,2), 0} }";
  QTest::newRow("zero fraction") << "{ {0, 1, 2} }";
  QTest::newRow("fraction over one") << "{ {1.5, 1, 2} }";
  QTest::newRow("colour over 24 bits") << "{ {1, 16777216, 0} }";
  QTest::newRow("other function") << "{ {1, RGB(1,2,3), 0} }";
  QTest::newRow("negative colour") << "{ {1, -1, 0} }";
  QTest::newRow("trailing text") << "{ {1, 1, 2} } x";
  QTest::newRow("missing comma") << "{ {1, 1, 2} {1, 1, 2} }";
}

void WidgetKitTest::malformedGradientTextGivesNoBands() {
  QFETCH(QString, text);
  QVERIFY(Gradient::Parse(text.toStdString()).empty());
}

void WidgetKitTest::dialogPaintsItsGradientTopToBottom() {
  GradientDialog dialog;
  dialog.resize(60, 200);
  const QImage image = dialog.grab().toImage();
  const int h = image.height();
  QVERIFY2(Near(image.pixelColor(30, 0), QColor(194, 217, 240)), qPrintable(Rgb(image.pixelColor(30, 0))));
  QVERIFY2(Near(image.pixelColor(30, h / 2 - 1), QColor(252, 253, 254)),
           qPrintable(Rgb(image.pixelColor(30, h / 2 - 1))));
  QVERIFY2(Near(image.pixelColor(30, h / 2), QColor(252, 253, 254)),
           qPrintable(Rgb(image.pixelColor(30, h / 2))));
  QVERIFY2(Near(image.pixelColor(30, h - 1), QColor(191, 219, 255)),
           qPrintable(Rgb(image.pixelColor(30, h - 1))));
  // A quarter down lies halfway through the first band.
  QVERIFY(Near(image.pixelColor(30, h / 4), QColor(223, 235, 247), 4));
}

void WidgetKitTest::dialogWithoutGradientKeepsPlainBackground() {
  GradientDialog dialog;
  dialog.SetGradient(Gradient::Parse("not a gradient"));
  dialog.resize(60, 100);
  const QImage image = dialog.grab().toImage();
  const QColor plain = dialog.palette().color(QPalette::Window);
  QCOMPARE(image.pixelColor(30, 0), plain);
  QCOMPARE(image.pixelColor(30, 99), plain);
}

void WidgetKitTest::formDialogBuildsItsFormOnTheGradient() {
  FormDialog<SampleForm> dialog;
  QCOMPARE(dialog.objectName(), QStringLiteral("SAMPLE_GRALES"));
  QVERIFY(dialog.form().label != nullptr);
  QCOMPARE(dialog.form().label->parentWidget(), &dialog);
  QCOMPARE(dialog.gradient().bands().size(), size_t{2});
}

void WidgetKitTest::folderPagesPaintTheFolderGradient() {
  FolderPages folder;
  auto* page = new QWidget;
  folder.AddPage(page, QStringLiteral("Generales"));
  folder.resize(200, 240);
  folder.show();
  QVERIFY(QTest::qWaitForWindowExposed(&folder));
  const QImage image = page->grab().toImage();
  QVERIFY2(Near(image.pixelColor(10, 0), QColor(252, 252, 254)), qPrintable(Rgb(image.pixelColor(10, 0))));
  QVERIFY2(Near(image.pixelColor(10, image.height() - 1), QColor(191, 219, 255)),
           qPrintable(Rgb(image.pixelColor(10, image.height() - 1))));
}

void WidgetKitTest::folderPagesNameTabsAndStepThroughPages() {
  FolderPages folder;
  const QStringList titles = {QStringLiteral("Generales"), QStringLiteral("&Vendedores"),
                              QStringLiteral("Adquirientes")};
  for (const QString& t : titles) folder.AddPage(new QWidget, t);
  QCOMPARE(folder.count(), 3);
  QCOMPARE(folder.tabBar()->accessibleTabName(0), QStringLiteral("Generales"));
  QCOMPARE(folder.tabBar()->accessibleTabName(1), QStringLiteral("Vendedores"));
  QCOMPARE(folder.widget(2)->accessibleName(), QStringLiteral("Adquirientes"));

  QCOMPARE(folder.currentIndex(), 0);
  QVERIFY(!folder.Previous());
  QVERIFY(folder.Next());
  QVERIFY(folder.Next());
  QCOMPARE(folder.currentIndex(), 2);
  QVERIFY(!folder.Next());
  QCOMPARE(folder.currentIndex(), 2);
  QVERIFY(folder.Previous());
  QCOMPARE(folder.currentIndex(), 1);
}

// ------------------------------------------------------------- entry fields

void WidgetKitTest::numberFieldShowsItsPicture_data() {
  QTest::addColumn<QString>("picture");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("shown");
  QTest::newRow("money") << "$99999,999,999.99" << 1234567.891 << "$    1,234,567.89";
  QTest::newRow("factor") << "999.9999" << 1.23456 << "  1.2346";
  QTest::newRow("count") << "999" << 3.0 << "  3";
  QTest::newRow("zero") << "999,999,999.99" << 0.0 << "          0.00";
  QTest::newRow("negative") << "999,999.99" << -1500.5 << " -1,500.50";
  QTest::newRow("overflow") << "999" << 1000.0 << "***";
}

void WidgetKitTest::numberFieldShowsItsPicture() {
  QFETCH(QString, picture);
  QFETCH(double, value);
  QFETCH(QString, shown);
  ValueStore values;
  values.SetNumber("WM_NVALOR", value);
  MaskedField field;
  field.SetPicture(picture.toStdString());
  field.Bind(&values, "WM_NVALOR");
  QCOMPARE(field.text(), shown);
  QCOMPARE(field.text(), Q(vadrel::FormatPicture(value, picture.toStdString())));
}

void WidgetKitTest::editingShowsPlainNumberAndEnterStoresAndMovesOn() {
  ValueStore values;
  values.SetNumber("WM_NPRECIO", 1234567.891);
  values.SetNumber("WM_NOTRO", 7);
  Screen screen;
  auto* price = screen.Add(new MaskedField);
  auto* other = screen.Add(new MaskedField);
  price->SetPicture("$99999,999,999.99");
  price->Bind(&values, "WM_NPRECIO");
  other->SetPicture("999");
  other->Bind(&values, "WM_NOTRO");
  QSignalSpy confirmed(price, &MaskedField::confirmed);
  QVERIFY(screen.Open());

  price->setFocus(Qt::TabFocusReason);
  QVERIFY(price->hasFocus());
  QCOMPARE(price->text(), QStringLiteral("1234567.89"));
  QVERIFY(price->hasSelectedText());

  QTest::keyClicks(price, "2500.5");
  QCOMPARE(price->text(), QStringLiteral("2500.5"));
  QCOMPARE(values.GetNumber("WM_NPRECIO"), 1234567.891);  // not yet confirmed
  QTest::keyClick(price, Qt::Key_Return);

  QCOMPARE(values.GetNumber("WM_NPRECIO"), 2500.5);
  QCOMPARE(price->number(), 2500.5);
  QCOMPARE(confirmed.count(), 1);
  QVERIFY(other->hasFocus());
  QCOMPARE(price->text(), QStringLiteral("$        2,500.50"));
  QCOMPARE(other->text(), QStringLiteral("7"));

  // A value set elsewhere shows after Refresh.
  values.SetNumber("WM_NPRECIO", 10);
  price->Refresh();
  QCOMPARE(price->text(), QStringLiteral("$           10.00"));
}

void WidgetKitTest::typingIsBoundedByThePicture_data() {
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::newRow("three digits") << "999" << "12345" << "123";
  QTest::newRow("no point without decimals") << "999" << "1.5" << "15";
  QTest::newRow("two decimals") << "999,999.99" << "12.345" << "12.34";
  QTest::newRow("letters refused") << "999.9999" << "1a2b" << "12";
  QTest::newRow("minus first") << "999.99" << "-5" << "-5";
  QTest::newRow("percent edit picture") << "999.99%" << "100.255" << "100.25";
}

void WidgetKitTest::typingIsBoundedByThePicture() {
  QFETCH(QString, picture);
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  Screen screen;
  auto* field = screen.Add(new MaskedField);
  field->SetPicture(picture.toStdString());
  QVERIFY(screen.Open());
  field->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(field, typed);
  QCOMPARE(field->text(), kept);
}

void WidgetKitTest::leavingWithTabRunsValidation() {
  ValueStore values;
  values.SetNumber("WM_NPORC", 16);
  Screen screen;
  auto* percent = screen.Add(new MaskedField);
  auto* next = screen.Add(new MaskedField);
  percent->SetPicture("999.99");
  percent->Bind(&values, "WM_NPORC");
  std::vector<double> seen;
  percent->SetValidation([&seen](double v) {
    seen.push_back(v);
    return v <= 100;
  });
  QVERIFY(screen.Open());

  percent->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(percent, "150");
  QTest::keyClick(percent, Qt::Key_Tab);
  QCOMPARE(seen, std::vector<double>{150});
  QVERIFY(percent->hasFocus());
  QCOMPARE(percent->text(), QStringLiteral("16"));  // the previous value again
  QCOMPARE(values.GetNumber("WM_NPORC"), 16.0);

  QTest::keyClicks(percent, "50");
  QTest::keyClick(percent, Qt::Key_Tab);
  QCOMPARE(seen, (std::vector<double>{150, 50}));
  QVERIFY(next->hasFocus());
  QCOMPARE(values.GetNumber("WM_NPORC"), 50.0);
  QCOMPARE(percent->text(), QStringLiteral(" 50.00"));

  // Enter runs the same validation.
  percent->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(percent, "101");
  QTest::keyClick(percent, Qt::Key_Enter);
  QVERIFY(percent->hasFocus());
  QCOMPARE(values.GetNumber("WM_NPORC"), 50.0);
  QCOMPARE(seen.back(), 101.0);
}

void WidgetKitTest::refusedValueOnClickTakesFocusBackWithoutConfirmingNeighbour() {
  ValueStore values;
  values.SetNumber("WM_NANIOS", 5);
  values.SetNumber("WM_NVECINO", 1);
  Screen screen;
  auto* years = screen.Add(new MaskedField);
  auto* neighbour = screen.Add(new MaskedField);
  years->SetPicture("999");
  years->Bind(&values, "WM_NANIOS");
  years->SetValidation([](double v) { return v >= 1; });
  neighbour->Bind(&values, "WM_NVECINO");
  QSignalSpy neighbour_confirmed(neighbour, &MaskedField::confirmed);
  QVERIFY(screen.Open());

  years->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(years, "0");
  QTest::mouseClick(neighbour, Qt::LeftButton);
  QTRY_VERIFY(years->hasFocus());
  QCOMPARE(values.GetNumber("WM_NANIOS"), 5.0);
  QCOMPARE(neighbour_confirmed.count(), 0);

  // An accepted value leaves for the click's target.
  QTest::keyClicks(years, "12");
  QTest::mouseClick(neighbour, Qt::LeftButton);
  QTRY_VERIFY(neighbour->hasFocus());
  QCOMPARE(values.GetNumber("WM_NANIOS"), 12.0);
  QCOMPARE(years->text(), QStringLiteral(" 12"));
}

void WidgetKitTest::textFieldKeepsBoundTextWithMaxLength() {
  ValueStore values;
  values.SetText("WM_CNOMBRE", "ANA");
  Screen screen;
  auto* name = screen.Add(new MaskedField);
  auto* next = screen.Add(new MaskedField);
  name->SetTextKind(6);
  name->Bind(&values, "WM_CNOMBRE");
  std::string checked;
  name->SetTextValidation([&checked](const std::string& t) {
    checked = t;
    return !t.empty();
  });
  QVERIFY(screen.Open());
  QCOMPARE(name->text(), QStringLiteral("ANA"));

  name->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(name, "Martinez");
  QCOMPARE(name->text(), QStringLiteral("Martin"));
  QTest::keyClick(name, Qt::Key_Return);
  QCOMPARE(checked, std::string("Martin"));
  QCOMPARE(values.GetText("WM_CNOMBRE"), std::string("Martin"));
  QVERIFY(next->hasFocus());

  // An empty name is refused.
  name->setFocus(Qt::TabFocusReason);
  QTest::keyClick(name, Qt::Key_Delete);
  QTest::keyClick(name, Qt::Key_Tab);
  QVERIFY(name->hasFocus());
  QCOMPARE(values.GetText("WM_CNOMBRE"), std::string("Martin"));
  QCOMPARE(name->text(), QStringLiteral("Martin"));
}

// --------------------------------------------------------------- date field

void WidgetKitTest::dateFieldShowsEmptyDateAsEmpty() {
  ValueStore values;
  values.SetDate("WM_DVENTA", Date());
  Screen screen;
  auto* first = screen.Add(new MaskedField);
  auto* date = screen.Add(new DateField);
  screen.Add(new MaskedField);
  date->Bind(&values, "WM_DVENTA");
  QVERIFY(screen.Open());
  QVERIFY(first->hasFocus());
  QCOMPARE(date->text(), QString());

  date->setFocus(Qt::TabFocusReason);
  QCOMPARE(date->displayText(), QStringLiteral("  /  /    "));
  QTest::keyClick(date, Qt::Key_Return);  // the empty date is a date
  QVERIFY(!date->hasFocus());
  QVERIFY(values.GetDate("WM_DVENTA").IsEmpty());
  QVERIFY(values.Find("WM_DVENTA")->is_date());
  QCOMPARE(date->text(), QString());
  QCOMPARE(date->calendarButton()->accessibleName(), QStringLiteral("Calendario"));
}

void WidgetKitTest::dateFieldStoresTypedDate_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::newRow("digits only") << "" << "15032012" << "15/03/2012";
  QTest::newRow("with slashes") << "" << "29/02/2012" << "29/02/2012";
  QTest::newRow("replaces a date") << "01/01/2000" << "31122011" << "31/12/2011";
}

void WidgetKitTest::dateFieldStoresTypedDate() {
  QFETCH(QString, before);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  ValueStore values;
  values.SetDate("WM_DADQ", *Date::ParseDmy(before.toStdString()));
  Screen screen;
  auto* date = screen.Add(new DateField);
  auto* next = screen.Add(new MaskedField);
  date->Bind(&values, "WM_DADQ");
  QVERIFY(screen.Open());
  date->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(date, typed);
  QTest::keyClick(date, Qt::Key_Return);
  QCOMPARE(Q(values.GetDate("WM_DADQ").ToDmy()), stored);
  QCOMPARE(date->text(), stored);
  QVERIFY(next->hasFocus());
}

void WidgetKitTest::dateFieldRefusesDayThatDoesNotExist() {
  ValueStore values;
  values.SetDate("WM_DADQ", Date::FromYmd(2010, 5, 4));
  Screen screen;
  auto* date = screen.Add(new DateField);
  auto* next = screen.Add(new MaskedField);
  date->Bind(&values, "WM_DADQ");
  std::vector<Date> checked;
  date->SetDateValidation([&checked](Date d) {
    checked.push_back(d);
    return true;
  });
  QVERIFY(screen.Open());
  date->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(date, "31022012");
  QTest::keyClick(date, Qt::Key_Tab);
  QVERIFY(date->hasFocus());
  QCOMPARE(date->displayText(), QStringLiteral("04/05/2010"));
  QCOMPARE(values.GetDate("WM_DADQ"), Date::FromYmd(2010, 5, 4));
  QVERIFY(checked.empty());  // never offered to the validation

  QTest::keyClicks(date, "0512");  // partly typed
  QTest::keyClick(date, Qt::Key_Return);
  QVERIFY(date->hasFocus());
  QCOMPARE(values.GetDate("WM_DADQ"), Date::FromYmd(2010, 5, 4));

  QTest::keyClicks(date, "01062012");
  QTest::keyClick(date, Qt::Key_Tab);
  QVERIFY(next->hasFocus());
  QCOMPARE(values.GetDate("WM_DADQ"), Date::FromYmd(2012, 6, 1));
  QCOMPARE(checked, std::vector<Date>{Date::FromYmd(2012, 6, 1)});
}

void WidgetKitTest::calendarPickFillsTheField() {
  ValueStore values;
  values.SetDate("WM_DPAGO", Date());
  Screen screen;
  auto* date = screen.Add(new DateField);
  screen.Add(new MaskedField);
  date->Bind(&values, "WM_DPAGO");
  QVERIFY(screen.Open());

  QTest::mouseClick(date->calendarButton(), Qt::LeftButton);
  QTRY_VERIFY(date->calendar()->isVisible());
  date->calendar()->setSelectedDate(QDate(2012, 7, 20));
  auto* days = date->calendar()->findChild<QTableView*>();
  QVERIFY(days != nullptr);
  QTest::keyClick(days, Qt::Key_Return);
  QTRY_VERIFY(!date->calendar()->isVisible());
  QCOMPARE(date->displayText(), QStringLiteral("20/07/2012"));
  QVERIFY(values.GetDate("WM_DPAGO").IsEmpty());  // filled, not yet confirmed
  QTRY_VERIFY(date->hasFocus());
  QTest::keyClick(date, Qt::Key_Return);
  QCOMPARE(values.GetDate("WM_DPAGO"), Date::FromYmd(2012, 7, 20));
}

// ----------------------------------------------------------- bound controls

void WidgetKitTest::checkBoxWritesLogicalAndCallsBack() {
  ValueStore values;
  values.SetLogical("WM_LPORCIGUALES", false);
  Screen screen;
  auto* box = screen.Add(new BoundCheckBox(QStringLiteral("Porcentajes iguales")));
  box->Bind(&values, "WM_LPORCIGUALES");
  std::vector<bool> changes;
  box->SetOnChange([&](bool on) { changes.push_back(values.GetLogical("WM_LPORCIGUALES") == on); });
  QVERIFY(screen.Open());
  QCOMPARE(box->accessibleName(), QStringLiteral("Porcentajes iguales"));

  QTest::mouseClick(box, Qt::LeftButton);
  QVERIFY(values.GetLogical("WM_LPORCIGUALES"));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  QVERIFY(!values.GetLogical("WM_LPORCIGUALES"));
  QCOMPARE(changes, (std::vector<bool>{true, true}));  // written before the callback

  values.SetLogical("WM_LPORCIGUALES", true);
  box->Refresh();  // showing a value is not a change
  QVERIFY(box->isChecked());
  QCOMPARE(changes.size(), size_t{2});
}

void WidgetKitTest::radioGroupWritesPositionAndCallsBack() {
  ValueStore values;
  values.SetNumber("WM_NTIPO", 1);
  Screen screen;
  auto* group = screen.Add(new BoundRadioGroup(QStringLiteral("Tipo de enajenante")));
  group->AddOption(QStringLiteral("Nacional"));
  group->AddOption(QStringLiteral("&Extranjero"));
  group->Bind(&values, "WM_NTIPO");
  std::vector<int> changes;
  group->SetOnChange([&](int v) { changes.push_back(v); });
  QVERIFY(screen.Open());
  QCOMPARE(group->value(), 1);
  QCOMPARE(group->accessibleName(), QStringLiteral("Tipo de enajenante"));
  QCOMPARE(group->options()[1]->accessibleName(), QStringLiteral("Extranjero"));

  QTest::mouseClick(group->options()[1], Qt::LeftButton);
  QCOMPARE(values.GetNumber("WM_NTIPO"), 2.0);
  QCOMPARE(changes, std::vector<int>{2});

  values.SetNumber("WM_NTIPO", 0);
  group->Refresh();
  QCOMPARE(group->value(), 0);
  QVERIFY(!group->options()[0]->isChecked() && !group->options()[1]->isChecked());
}

void WidgetKitTest::comboBoxWritesNumberOrText() {
  ValueStore values;
  values.SetNumber("WM_NENTIDAD", 2);
  values.SetText("WM_CESTADO", "Mexico  ");
  Screen screen;
  auto* by_number = screen.Add(new BoundComboBox);
  auto* by_text = screen.Add(new BoundComboBox);
  const QStringList states = {QStringLiteral("Aguascalientes"), QStringLiteral("Jalisco"),
                              QStringLiteral("Mexico")};
  by_number->addItems(states);
  by_text->addItems(states);
  by_number->SetLabel(QStringLiteral("Entidad"));
  by_number->BindNumber(&values, "WM_NENTIDAD");
  by_text->BindText(&values, "WM_CESTADO");
  std::vector<int> changes;
  by_number->SetOnChange([&](int p) { changes.push_back(p); });
  QVERIFY(screen.Open());
  QCOMPARE(by_number->currentText(), QStringLiteral("Jalisco"));
  QCOMPARE(by_text->currentText(), QStringLiteral("Mexico"));  // trailing blanks aside
  QCOMPARE(by_number->accessibleName(), QStringLiteral("Entidad"));

  by_number->setFocus();
  QTest::keyClick(by_number, Qt::Key_Down);
  QCOMPARE(values.GetNumber("WM_NENTIDAD"), 3.0);
  QCOMPARE(changes, std::vector<int>{3});

  by_text->setFocus();
  QTest::keyClick(by_text, Qt::Key_Up);
  QCOMPARE(values.GetText("WM_CESTADO"), std::string("Jalisco"));
}

// ----------------------------------------------------------- bitmap buttons

void WidgetKitTest::bitmapButtonFindsBitmapWhateverTheCase() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QImage picture(24, 16, QImage::Format_RGB32);
  picture.fill(QColor(0, 128, 0));
  QVERIFY(picture.save(folder.filePath(QStringLiteral("OK.bmp")), "BMP"));

  BitmapButton button(QStringLiteral("&Aceptar"), folder.path(), QStringLiteral("ok.BMP"),
                      QStringLiteral("Acepta Seleccion"));
  QVERIFY(button.hasBitmap());
  QVERIFY(!button.icon().isNull());
  QCOMPARE(button.iconSize(), QSize(24, 16));
  QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  QCOMPARE(button.text(), QStringLiteral("&Aceptar"));
  QCOMPARE(button.accessibleName(), QStringLiteral("Aceptar"));
  QCOMPARE(button.toolTip(), QStringLiteral("Acepta Seleccion"));
  QCOMPARE(QFileInfo(BitmapButton::FindFile(folder.path(), QStringLiteral("ok.BMP"))).fileName(),
           QStringLiteral("OK.bmp"));

  QSignalSpy clicked(&button, &QToolButton::clicked);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(clicked.count(), 1);
}

void WidgetKitTest::bitmapButtonWithoutBitmapShowsCaption() {
  QTemporaryDir folder;
  BitmapButton button(QStringLiteral("Agregar"), folder.path(), QStringLiteral("Agregar.BMP"),
                      QStringLiteral("Agrega nuevo registro"));
  QVERIFY(!button.hasBitmap());
  QVERIFY(button.icon().isNull());
  QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
  QCOMPARE(button.text(), QStringLiteral("Agregar"));
  QCOMPARE(button.accessibleName(), QStringLiteral("Agregar"));
  QCOMPARE(button.toolTip(), QStringLiteral("Agrega nuevo registro"));
  QVERIFY(BitmapButton::FindFile(folder.path(), QStringLiteral("Agregar.BMP")).isEmpty());
}

QTEST_MAIN(WidgetKitTest)
#include "tst_widget_kit.moc"
