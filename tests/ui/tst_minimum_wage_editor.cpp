// The minimum wages editor driven through its ribbon command over a program
// started in a temporary folder: the fresh record, "Aceptar", "Cancelar"
// and the close box, zone 0, and the wage in use set after every closing.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "modal_driver.h"
#include "ui/shell/bitmaps.h"
#include "ui/reference/inpc_commands.h"
#include "ui/reference/minimum_wage_editor.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

using vadrel::testing::WhenModal;

namespace vadrel::ui {

class TestMinimumWageEditor : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;
  CommandMap commands_;

  xbase::Table& SalMin() { return *program_->tables.Get("SalMin"); }
  double Wage() const { return program_->values.GetNumber("W_NSALMINZONA"); }

  // Runs "EDSALMIN"; act drives the editor and should close it with its own
  // buttons. A failed check inside act still closes it.
  void RunEditor(const std::function<void(MinimumWageEditor*)>& act) {
    bool seen = false;
    WhenModal([&](QWidget* w) {
      auto* editor = qobject_cast<MinimumWageEditor*>(w);
      seen = editor != nullptr && QTest::qWaitForWindowActive(editor);
      if (seen) act(editor);
      if (w->isVisible()) w->close();
    });
    commands_["EDSALMIN"]();
    QVERIFY(seen);
  }

  // Types text into the field as a user would, replacing what it holds.
  static void TypeInto(MaskedField* field, const QString& text) {
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, text);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(EnsureBitmaps(dir_->path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_->path().toStdString()));
    commands_.clear();
    AddReferenceEditorCommands(commands_, *program_, nullptr);
    program_->values.SetNumber("W_NSALMINZONA", -1);  // proves the closing sets it
  }

  void cleanup() {
    QVERIFY(program_->tables.CloseAll().ok());
    program_.reset();
  }

  void freshInstallationShowsZoneCAt56_70() {
    RunEditor([&](MinimumWageEditor* e) {
      QCOMPARE(e->windowTitle(), QString("Salarios minimos"));
      QCOMPARE(e->zoneField(1)->number(), 0.0);
      QCOMPARE(e->zoneField(3)->number(), 56.70);
      QCOMPARE(e->zoneField(3)->text().trimmed(), QString("56.70"));
      QCOMPARE(e->zoneField(1)->picture(), std::string("999.99"));
      QCOMPARE(e->zoneGroup()->title(), QString("Zona a utilizar"));
      QCOMPARE(e->zoneGroup()->options().size(), 3);
      QCOMPARE(e->zoneGroup()->options()[2]->text(), QString("C"));
      QCOMPARE(e->zoneGroup()->value(), 3);
      QCOMPARE(e->acceptButton()->toolTip(), QString("Acepta Seleccion"));
      QCOMPARE(e->cancelButton()->toolTip(), QString("Cancela cambios"));
      QVERIFY(e->acceptButton()->hasBitmap());
      QVERIFY(e->cancelButton()->hasBitmap());
      QCOMPARE(Q(program_->tables.SelectedAlias()), QString("SalMin"));
      for (QWidget* control : e->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QGroupBox*>(control))
          QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
      }
      e->acceptButton()->click();
    });
    QCOMPARE(Wage(), 56.70);
  }

  void closingTheEditor_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("choose_a_first");  // else the value is still being typed
    QTest::addColumn<double>("record_a");
    QTest::addColumn<int>("record_zona");
    QTest::addColumn<double>("wage");
    QTest::newRow("Aceptar after choosing A") << "accept" << true << 62.33 << 1 << 62.33;
    QTest::newRow("Aceptar while typing") << "accept" << false << 62.33 << 3 << 56.70;
    QTest::newRow("Cancelar") << "cancel" << true << 0.0 << 3 << 56.70;
    QTest::newRow("close box") << "close" << true << 0.0 << 3 << 56.70;
    QTest::newRow("Escape") << "escape" << false << 0.0 << 3 << 56.70;
  }

  void closingTheEditor() {
    QFETCH(QString, how);
    QFETCH(bool, choose_a_first);
    QFETCH(double, record_a);
    QFETCH(int, record_zona);
    QFETCH(double, wage);
    RunEditor([&](MinimumWageEditor* e) {
      TypeInto(e->zoneField(1), "62.33");
      if (choose_a_first) {
        QRadioButton* a = e->zoneGroup()->options()[0];
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(8, a->height() / 2));  // on the indicator
        QCOMPARE(e->zoneGroup()->value(), 1);
        QCOMPARE(e->buffer().a, 62.33);  // leaving the field confirmed it
      }
      if (how == "accept") e->acceptButton()->click();
      else if (how == "cancel") e->cancelButton()->click();
      else if (how == "close") e->close();
      else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(SalMin().GoTop().ok());
    QCOMPARE(SalMin().GetNumber("A"), record_a);
    QCOMPARE(SalMin().GetNumber("C"), 56.70);
    QCOMPARE(SalMin().GetNumber("Zona"), double(record_zona));
    QCOMPARE(Wage(), wage);
  }

  // A zone chosen through the accessibility interface (a screen reader's
  // toggle action) is chosen and stored like one clicked.
  void zoneChosenThroughAccessibilityIsStored() {
    RunEditor([&](MinimumWageEditor* e) {
      TypeInto(e->zoneField(2), "60.57");
      QAccessibleInterface* zone_b = QAccessible::queryAccessibleInterface(e->zoneGroup()->options()[1]);
      QVERIFY(zone_b != nullptr && zone_b->actionInterface() != nullptr);
      zone_b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      QCOMPARE(e->zoneGroup()->value(), 2);
      QCOMPARE(e->buffer().zona, 2);
      e->acceptButton()->click();
    });
    QVERIFY(SalMin().GoTop().ok());
    QCOMPARE(SalMin().GetNumber("Zona"), 2.0);
    QCOMPARE(SalMin().GetNumber("B"), 60.57);
    QCOMPARE(Wage(), 60.57);
  }

  void zoneZeroChecksNoneAndGivesZero() {
    QVERIFY((app::MinimumWage{62.33, 60.57, 59.08, 0}.Store(*program_)).ok());
    RunEditor([&](MinimumWageEditor* e) {
      QCOMPARE(e->zoneGroup()->value(), 0);
      for (QRadioButton* option : e->zoneGroup()->options()) QVERIFY(!option->isChecked());
      e->cancelButton()->click();
    });
    QCOMPARE(Wage(), 0.0);
  }

 private:
  static QString Q(const std::string& s) { return QString::fromStdString(s); }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TestMinimumWageEditor)
#include "tst_minimum_wage_editor.moc"
