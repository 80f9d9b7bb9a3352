/*
 * Hands every word after the program name to the tool and returns its exit code.
 */
#include "Werkzeug.h"

#include <iostream>

int main(int argc, char** argv) {
    return gw::werkzeug::WerkzeugAusfuehren({argv + 1, argv + argc}, std::cout, std::cerr);
}
