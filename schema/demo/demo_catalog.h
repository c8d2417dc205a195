#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The fixed rows of the demo database: names, codes and the anchor date.
namespace korva::schema::demo {

// Receiving orders lie in the 90 days up to this date; a fixed date keeps a
// seed's database the same whenever it is generated.
inline const QDate kAnchorDate(2024, 6, 28);
inline constexpr int kReceivingDays = 90;

enum class Species { Beef, Pork };

struct Company {
    int code;
    QString name;
    bool withLogo;
    int weight; // share of the receiving orders, in percent
};

struct Product {
    int sequencial;
    int code;
    QString description;
    Species species;
    bool raw; // received as raw material (else only produced in the plant)
};

struct Supplier {
    int idEntidade;
    int codigoEntidade;
    QString name;
    bool hasSupplierRow; // a korva_mat.fornecedor row exists
    std::optional<int> sif;
    std::optional<QString> orgao;   // sanitary authority
    std::optional<Species> species; // empty: supplies both
};

struct Producer {
    int idPecuarista;
    int idEntidade;
    int codigoEntidade;
    QString name;
};

const std::vector<Company>& companies();
const std::vector<Product>& products();
const std::vector<Supplier>& suppliers();
const std::vector<Producer>& producers();
// Certificate types of receiving orders and tracked items.
const std::vector<QString>& certificateTypes();

// A small Windows bitmap for a company logo, drawn with QImage.
QByteArray logoBitmap();

} // namespace korva::schema::demo
