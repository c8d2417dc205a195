#pragma once

#include <QString>

namespace korva::services {

// Namespace values of the declarations. The standard ones are those the
// services' tooling uses; the services' own namespaces and endpoint
// addresses are deployment values, kept here in one place.
namespace ns {
// The placeholder namespace .NET web-service tooling assigns when a service declares none.
inline const QString kDotNetDefault = QStringLiteral("http://tempuri.org/");
// The WCF data-contract base; a .NET namespace path is appended to it.
inline const QString kDataContractBase = QStringLiteral("http://schemas.datacontract.org/2004/07/");
inline const QString kSerializationArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
inline const QString kWcfMessage = QStringLiteral("http://schemas.microsoft.com/Message");
// The tracking service's endpoint address, which is also its namespace.
inline const QString kTracking = QStringLiteral("http://rastreamento.invalid/SiviraFullWebService.asmx");
inline const QString kTraceability = QStringLiteral("http://rastreabilidade.invalid/LeitorCarnesWS");
inline const QString kPaymentCard = QStringLiteral("http://cartaofrete.invalid/WSTransacional");
} // namespace ns

// The full namespace of a data-contract path ("SGT.WebService"), or of the
// names the tables use for the two standard WCF namespaces.
QString dataContractNamespace(const QString& path);

// Replaces the placeholders {dotnet}, {tracking}, {traceability} and
// {paymentcard} in a table cell and removes surrounding double quotes;
// "none" gives an empty text. Throws on an unknown placeholder.
QString expandNamespaceText(const QString& cell);

} // namespace korva::services
