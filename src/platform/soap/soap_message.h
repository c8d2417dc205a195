#pragma once

#include "remotable_class.h"
#include "tremotable.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace korva::soap {

// Document/literal SOAP 1.1 messages built from the registrations' metadata:
// the object is the body's one element; its elements are qualified by the
// namespace of the type that declares them unless flagged unqualified; a
// property that is not stored is left out; an unassigned object, wrapper or
// array (or a date-time wrapper holding no value) is sent as xsi:nil when
// nillable and left out otherwise; an array is
// a wrapper element with one item element per item (or, when unbounded, the
// property element repeated); enumerations travel by member name.
QByteArray writeSoapMessage(const TRemotable& object, const QString& elementName, const QString& elementNs);

// Reads a message written as above back into a new object of `cls`. The
// items of a repeated element are appended in order, also when other
// elements come between them. Throws korva::Exception naming the line and the
// element on any mismatch (not well-formed, unexpected element or namespace,
// value of the wrong form, a single element given twice); what was read up to
// then is freed.
std::unique_ptr<TRemotable> readSoapMessage(const QByteArray& xml, const RemotableClass& cls,
                                            const QString& elementName, const QString& elementNs);

// Deep comparison of two objects: classes, stored flags and values, nested
// objects and arrays. On a difference returns false and, when asked, the
// path of the first one ("Carga.Pedidos[2].Numero").
bool sameContent(const TRemotable& a, const TRemotable& b, QString* difference = nullptr);

inline const QString kSoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

} // namespace korva::soap
