// gw_handbuchseite VORLAGE AUSGABE: a man page from its template, with the
// line ".\" BEFEHLE" replaced by the commands of gatewardensoft-tool as the
// tool's own table (Befehle.def) lists them, so the page and --help always
// name the same commands. A template without that line is copied as it is.

#include "Werkzeug.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Text set as it reads: backslashes and hyphens escaped for roff.
std::string roff(std::string_view text) {
    std::string aus;
    for (const char c : text) {
        if (c == '\\')
            aus += "\\e";
        else if (c == '-')
            aus += "\\-";
        else
            aus += c;
    }
    return aus;
}

std::string befehlsliste() {
    std::ostringstream aus;
    for (const gw::werkzeug::Befehl& b : gw::werkzeug::Befehle())
        aus << ".TP\n"
            << "\\fB" << roff(b.name) << "\\fR \\fI" << roff(b.argumente) << "\\fR\n"
            << roff(b.zweck) << ".\n";
    return aus.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Aufruf: gw_handbuchseite VORLAGE AUSGABE\n";
        return 2;
    }
    std::ifstream vorlage(argv[1]);
    if (!vorlage) {
        std::cerr << "gw_handbuchseite: " << argv[1] << ": kann nicht gelesen werden\n";
        return 1;
    }
    std::ostringstream seite;
    for (std::string zeile; std::getline(vorlage, zeile);)
        seite << (zeile == ".\\\" BEFEHLE" ? befehlsliste() : zeile + '\n');
    std::ofstream ausgabe(argv[2], std::ios::binary | std::ios::trunc);
    ausgabe << seite.str();
    ausgabe.close();
    if (!ausgabe) {
        std::cerr << "gw_handbuchseite: " << argv[2] << ": kann nicht geschrieben werden\n";
        return 1;
    }
    return 0;
}
