#pragma once
// Everything that non-GUI code says to the operator goes through this
// interface: message boxes with their buttons, icon and default button, the
// beep, and opening a web address or document. The GUI implements it with
// real dialogs; tests script the answers and read the exact texts.

#include <string>

namespace gw {

enum class Antwort { Ok, Abbrechen, Wiederholen, Ja, Nein };
enum class Knoepfe { Ok, WiederholenAbbrechen, JaNeinAbbrechen };
enum class Symbol { Kritisch, Ausrufezeichen, Information, Frage };

struct Meldung {
    std::string text;  // UTF-8, line breaks as CR LF
    std::string titel; // empty: the application's own title
    Knoepfe knoepfe = Knoepfe::Ok;
    Symbol symbol = Symbol::Kritisch;
    Antwort vorauswahl = Antwort::Ok;
    int hilfeKontext = 0; // > 0: the box has a Help button for this help topic
};

class Bediener {
public:
    virtual ~Bediener() = default;
    virtual Antwort melden(const Meldung& meldung) = 0;
    virtual void piepen() = 0;
    // Opens a web address or document with the desktop's default application.
    virtual void oeffnen(const std::string& adresse) = 0;
};

} // namespace gw
