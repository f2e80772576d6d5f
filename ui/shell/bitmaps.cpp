// Drawing of the button pictures: a rounded tile in the button's own colour
// with a short sign, saved as a Windows bitmap under the name screens use.

#include "ui/shell/bitmaps.h"

#include "ui/kit/bitmap_button.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace vadrel::ui {
namespace {

struct Picture {
  const char* name;
  QRgb colour;
  const char* sign;
};

// One entry per bitmap: its colour groups the commands (sales green,
// acquisitions brown, tables blue, tools grey) and its sign tells them apart.
constexpr Picture kPictures[] = {
    {"SoloTe.BMP", 0x2E7D32, "T"},        {"SoloCon.BMP", 0x2E7D32, "C"},
    {"TerCoMi.BMP", 0x2E7D32, "T=C"},     {"TerCoDi.BMP", 0x2E7D32, "T\u2260C"},
    {"Abrir.BMP", 0x6D4C41, "\u25B2"},    {"Donac.BMP", 0x8D6E63, "D"},
    {"Prescripc.BMP", 0x8D6E63, "P"},     {"ConsMej.BMP", 0x8D6E63, "M"},
    {"Adq153.BMP", 0x8D6E63, "153"},      {"Adq189.BMP", 0x8D6E63, "189"},
    {"Adq190.BMP", 0x8D6E63, "190"},      {"PagoExt.BMP", 0xC62828, "$%"},
    {"Aval.BMP", 0xC62828, "AV"},         {"Calculadora2.BMP", 0x6A1B9A, "154"},
    {"CALCULADORA.BMP", 0x6A1B9A, "="},   {"Aranceles.BMP", 0x6A1B9A, "AR"},
    {"Derechos.BMP", 0x6A1B9A, "DR"},     {"Art154.BMP", 0x1565C0, "154"},
    {"TAju.BMP", 0x1565C0, "AJ"},         {"TINPC.BMP", 0x1565C0, "IN"},
    {"PrevFor.BMP", 0x1565C0, "%"},       {"SalMin.BMP", 0x1565C0, "SM"},
    {"Actualiza.BMP", 0x1565C0, "\u21BB"}, {"editar2.BMP", 0x00838F, "ED"},
    {"Config2.BMP", 0x00838F, "CF"},      {"Nuevo2.BMP", 0x00838F, "+"},
    {"Previ.BMP", 0x00838F, "PV"},        {"Reindexar.BMP", 0x546E7A, "IX"},
    {"exit.BMP", 0xB71C1C, "\u2715"},     {"ok.BMP", 0x2E7D32, "\u2713"},
    {"SIGUIENTE.BMP", 0x1565C0, "\u25B6"}, {"ANTERIOR.BMP", 0x1565C0, "\u25C0"},
    {"SALIR1.BMP", 0xB71C1C, "\u2715"},   {"Imprimir.BMP", 0x455A64, "IMP"},
    {"Grabar.BMP", 0x455A64, "G"},        {"GENDEC.BMP", 0x455A64, "DEC"},
    {"fin.BMP", 0x546E7A, "\u23ED"},      {"Inicio.BMP", 0x546E7A, "\u23EE"},
    {"Nuevo.BMP", 0x00838F, "+"},         {"Editar.BMP", 0x00838F, "ED"},
    {"Cancelar.BMP", 0xB71C1C, "\u2716"}, {"Cancela.BMP", 0xB71C1C, "\u2716"},
    {"Borrar.BMP", 0xB71C1C, "\u2212"},   {"Agregar.BMP", 0x2E7D32, "+"},
    {"AExcel.BMP", 0x1B5E20, "XL"},
};

constexpr int kSize = 32;

QImage Draw(const Picture& p) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(QColor(242, 248, 255));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 6, 6);
  QColor colour = QColor::fromRgb(p.colour);
  QLinearGradient shade(0, 0, 0, kSize);
  shade.setColorAt(0, colour.lighter(135));
  shade.setColorAt(1, colour);
  painter.fillPath(tile, shade);
  painter.setPen(QPen(colour.darker(140), 1));
  painter.drawPath(tile);
  QString sign = QString::fromUtf8(p.sign);
  QFont font("Liberation Sans");
  font.setBold(true);
  font.setPixelSize(sign.size() <= 1 ? 20 : sign.size() == 2 ? 14 : 11);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, sign);
  return image;
}

}  // namespace

QStringList BitmapNames() {
  QStringList names;
  for (const Picture& p : kPictures) names << QString::fromLatin1(p.name);
  return names;
}

QString BitmapPath(const QString& folder, const QString& name) { return BitmapButton::FindFile(folder, name); }

QStringList EnsureBitmaps(const QString& folder) {
  QStringList failed;
  for (const Picture& p : kPictures) {
    QString name = QString::fromLatin1(p.name);
    if (!BitmapPath(folder, name).isEmpty()) continue;
    if (!Draw(p).save(QDir(folder).filePath(name), "BMP")) failed << name;
  }
  return failed;
}

}  // namespace vadrel::ui
