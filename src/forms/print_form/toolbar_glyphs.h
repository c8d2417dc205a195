#pragma once

#include <QIcon>

#include <cstdint>

namespace korva {

// The pictures of the toolbar buttons shared by the module's windows, drawn
// in code so that no image files travel with the module.
enum class ToolbarGlyph : std::uint8_t {
    Visualiza, // a page under a magnifier
    Imprime,   // a printer
    Exportar,  // a sheet with an arrow leaving it
    Envia,     // an envelope
    Sair,      // a door with an arrow
    OK,        // a green tick
    Cancela,   // a red cross
    Localiza,  // a magnifier
    Novo,      // a blank page with a star
    Salva,     // a diskette
    Exclui,    // a bin
    Configura, // a printer with a gear
};

QIcon toolbarGlyph(ToolbarGlyph glyph);

} // namespace korva
