#pragma once

#include <QByteArray>
#include <QString>

namespace karvelo {

// The view options the viewer keeps between runs, in "Lumetrix.ini",
// section "Viewer", one key per option named after its control.
struct ViewerSettings {
    bool memoWordWrap = false;     // Memo1.WordWrap
    bool asText = true;            // Astext1.Checked
    bool asBinary = false;         // Asbinary1.Checked
    bool address = true;           // Address1.Checked
    bool hexValues = true;         // Hexvalues1.Checked
    bool wrapLines = false;        // Wraplines1.Checked
    bool hexShowAddress = true;    // HexDump1.ShowAddress
    bool hexShowCharacters = true; // HexDump1.ShowCharacters
    bool hexShowHex = true;        // HexDump1.ShowHex
    QString findText;              // FindDialog1.FindText
    bool asWebPage = false;        // Aswebpage1.Checked
    bool java = false;             // Java1.Checked
    bool javaScript = false;       // Javascript1.Checked
    bool fitBigImages = false;     // FitBigImagestoWindow1.Checked
    bool asImage = false;          // AsImage1.Checked
    QByteArray placement;          // the window's placement, section "Placement"
};

// $XDG_CONFIG_HOME/karvelo/Lumetrix.ini
QString ViewerSettingsPath();

ViewerSettings LoadViewerSettings(const QString& path);
void SaveViewerSettings(const QString& path, const ViewerSettings& settings);

} // namespace karvelo
