#include "value.h"

#include "remotable_array.h"
#include "tremotable.h"
#include "txs_date_time.h"
#include "txs_decimal.h"

namespace korva::soap {

namespace {

// Takes what the value holds, clears the value, then frees it.
template <typename T> void freeHeld(Value& value) {
    if (auto* held = std::get_if<T*>(&value)) {
        T* object = *held;
        *held = nullptr;
        delete object;
    }
}

} // namespace

void freeValue(Value& value) {
    freeHeld<TRemotable>(value);
    freeHeld<TXSDecimal>(value);
    freeHeld<TXSDateTime>(value);
    freeHeld<RemotableArray>(value);
    if (auto* document = std::get_if<XmlDocumentRef>(&value)) document->reset();
}

} // namespace korva::soap
