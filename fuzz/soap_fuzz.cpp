// libFuzzer target: a SOAP message read into the classes of the declaration
// units never crashes, hangs or leaks, and a message once read is written
// back as text that reads again as the same object and writes again as the
// same text.
#include "platform/exception.h"
#include "platform/soap/soap_message.h"
#include "services/declaration_units.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using korva::soap::RemotableClass;

// The body classes a message may carry: repeated unqualified elements,
// nested objects and arrays, enumerations, integer-held enumeration values,
// date-times, decimals and nil.
const std::vector<const RemotableClass*>& bodies() {
    static const std::vector<const RemotableClass*> classes = [] {
        std::vector<const RemotableClass*> found;
        for (const auto& [unit, name] : {std::pair{"WS_PamCard", "requestTO"}, std::pair{"WSCargas", "ValePedagio2"},
                                         std::pair{"WSCargas", "FreteValor2"}, std::pair{"WSMDFe", "MDFe2"},
                                         std::pair{"WSIntegracaoRavex", "Viagem"}}) {
            const RemotableClass* c = korva::services::declarationUnit(QString::fromLatin1(unit))
                                          ->declarations()
                                          .findClass(QString::fromLatin1(name));
            if (!c) std::abort();
            found.push_back(c);
        }
        return found;
    }();
    return classes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const RemotableClass* cls : bodies()) {
        std::unique_ptr<korva::soap::TRemotable> object;
        try {
            object = korva::soap::readSoapMessage(xml, *cls, cls->xmlName(), cls->ns());
        } catch (const korva::Exception&) {
            continue; // refused with a message: fine
        }
        // What was read is written and must read back (an exception here
        // escapes and stops the run) as the same object and the same text.
        const QByteArray written = korva::soap::writeSoapMessage(*object, cls->xmlName(), cls->ns());
        const std::unique_ptr<korva::soap::TRemotable> again =
            korva::soap::readSoapMessage(written, *cls, cls->xmlName(), cls->ns());
        if (!korva::soap::sameContent(*object, *again)) std::abort();
        if (korva::soap::writeSoapMessage(*again, cls->xmlName(), cls->ns()) != written) std::abort();
    }
    return 0;
}
