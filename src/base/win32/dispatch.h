// Late-bound property reads through IDispatch: any object that exposes the names serves.
#pragma once

#include <oaidl.h>

#include <optional>

#include "base/text.h"
#include "base/win32/scoped.h"

namespace ssz {

// The property `name` of `object` (GetIDsOfNames, then Invoke with DISPATCH_PROPERTYGET);
// VT_EMPTY when the object is null, lacks the name or the call fails.
Variant GetDispatchProperty(IDispatch* object, const wchar_t* name);

// The property as an object; none when it is not one.
ComPtr<IDispatch> GetObjectProperty(IDispatch* object, const wchar_t* name);

// The property as a text (converted when it is another simple type); none on failure.
std::optional<Text> GetTextProperty(IDispatch* object, const wchar_t* name);

}  // namespace ssz
