// The ribbon commands of the acquisitions, added to the main window's
// command map, and the acquisition windows registered for "Abrir calculo
// almacenado" of the acquisitions.
#pragma once

#include <QWidget>
#include <string>

#include "app/program/program.h"
#include "ui/kit/command_map.h"

namespace vadrel::ui {

// Adds "DONACION", "PRESCRIPCION", "CONSTMEJ", "ART153", "ART189" and
// "ART190", each opening a new case of the table of acquisition cases, and
// registers the window of every case with the saved-calculation opener.
// The windows open modal over parent; program and parent must outlive the
// commands.
void AddAcquisitionCommands(CommandMap& commands, app::Program& program, QWidget* parent);

// DONACION: the donation window, new (saved_name "") or from a saved calculation.
void OpenDonation(app::Program& program, const std::string& saved_name, QWidget* parent);
// PRESCRIPCION
void OpenPrescription(app::Program& program, const std::string& saved_name, QWidget* parent);
// CONSTMEJ
void OpenImprovements(app::Program& program, const std::string& saved_name, QWidget* parent);
// ART153
void OpenArt153(app::Program& program, const std::string& saved_name, QWidget* parent);
// ART189
void OpenArt189(app::Program& program, const std::string& saved_name, QWidget* parent);
// ART190
void OpenArt190(app::Program& program, const std::string& saved_name, QWidget* parent);

}  // namespace vadrel::ui
