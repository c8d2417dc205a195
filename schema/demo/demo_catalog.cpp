/*
 * Holds the fixed catalogue rows that every demo database shares, each built once on first call as
 * a function-local static and returned by reference. The returned references stay valid for the
 * whole run. The generator draws from these lists. The order of each list's rows is part of what a
 * seed produces, so reordering or adding rows changes the data.
 */
#include "demo_catalog.h"

namespace korva::schema::demo {

const std::vector<Company>& companies() {
    // The weights 50, 35 and 15 add up to 100, which the weighted company draw relies on to reach
    // every company; only the first company has a logo.
    static const std::vector<Company> rows{
        {1, QStringLiteral("Frigorífico Modelo Ltda"), true, 50},
        {2, QStringLiteral("São Paulo Carnes S.A."), false, 35},
        {3, QStringLiteral("Korva Alimentos do Sul Ltda"), false, 15},
    };
    return rows;
}

const std::vector<Product>& products() {
    // Six beef and six pork products, with codes in a 1000 band and a 2000 band; in each species
    // the first three are raw and received, and the rest are only produced.
    static const std::vector<Product> rows{
        {1, 1001, QStringLiteral("Traseiro bovino com osso"), Species::Beef, true},
        {2, 1002, QStringLiteral("Dianteiro bovino com osso"), Species::Beef, true},
        {3, 1003, QStringLiteral("Ponta de agulha bovina"), Species::Beef, true},
        {4, 1004, QStringLiteral("Contrafilé bovino resfriado"), Species::Beef, false},
        {5, 1005, QStringLiteral("Acém bovino em cubos"), Species::Beef, false},
        {6, 1006, QStringLiteral("Carne bovina moída"), Species::Beef, false},
        {7, 2001, QStringLiteral("Carcaça suína"), Species::Pork, true},
        {8, 2002, QStringLiteral("Pernil suíno com osso"), Species::Pork, true},
        {9, 2003, QStringLiteral("Paleta suína"), Species::Pork, true},
        {10, 2004, QStringLiteral("Barriga suína"), Species::Pork, false},
        {11, 2005, QStringLiteral("Linguiça toscana suína"), Species::Pork, false},
        {12, 2006, QStringLiteral("Lombo suíno temperado"), Species::Pork, false},
    };
    return rows;
}

const std::vector<Supplier>& suppliers() {
    // Optional fields show each form the report may meet: a missing number, a missing authority, a
    // species left open for both, and one supplier without a supplier row.
    static const std::vector<Supplier> rows{
        {1, 5001, QStringLiteral("Frigorífico Boi Gordo Ltda"), true, 1234, QStringLiteral("SIF"), Species::Beef},
        {2, 5002, QStringLiteral("Abatedouro Vale Verde S.A."), true, 2345, std::nullopt, Species::Beef},
        {3, 5003, QStringLiteral("Frigorífico Serra Azul Ltda"), true, 3456, QStringLiteral("SISP"), Species::Beef},
        {4, 5004, QStringLiteral("Suinocultura Santa Clara Ltda"), true, 4567, QStringLiteral("SIE"), Species::Pork},
        {5, 5005, QStringLiteral("Cooperativa Agroindustrial Oeste"), true, 5678, QStringLiteral("SIF"), std::nullopt},
        {6, 5006, QStringLiteral("Granja Três Irmãos"), true, std::nullopt, std::nullopt, Species::Pork},
        {7, 5007, QStringLiteral("Comercial de Carnes Paraná Ltda"), false, std::nullopt, std::nullopt, Species::Beef},
    };
    return rows;
}

const std::vector<Producer>& producers() {
    // Each producer has its own id and entity id and code; orders refer to idPecuarista.
    static const std::vector<Producer> rows{
        {1, 101, 7101, QStringLiteral("Fazenda Santa Fé - João Pereira")},
        {2, 102, 7102, QStringLiteral("Fazenda Boa Vista - Maria Oliveira")},
        {3, 103, 7103, QStringLiteral("Sítio São José - Antônio Souza")},
        {4, 104, 7104, QStringLiteral("Fazenda Rio Claro - Luíza Fernandes")},
        {5, 105, 7105, QStringLiteral("Estância Ouro Verde - Carlos Lima")},
    };
    return rows;
}

const std::vector<QString>& certificateTypes() {
    // Drawn for both receiving orders and tracked items, so both use the same four types.
    static const std::vector<QString> rows{QStringLiteral("NF"), QStringLiteral("CSN"), QStringLiteral("GT"),
                                           QStringLiteral("DCPOA")};
    return rows;
}

} // namespace korva::schema::demo
