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

// The type library that describes the interface `iid` (the registry's
// Interface\{iid}\TypeLib), loaded; none when it is not registered or does not load.
// Holding it keeps it loaded: the typelib marshaller otherwise loads and parses the whole
// library again for every proxy of that interface.
ComPtr<ITypeLib> LoadInterfaceTypeLib(REFIID iid);

// Freed BSTRs go back to the heap at once instead of into the automation library's cache of
// freed strings, which keeps strings of every size it has seen: reading a history that grows
// by a line every few seconds would otherwise keep a copy of nearly every read.
// Process-wide; when the library lacks the switch, nothing changes.
void DisableBstrCache();

}  // namespace ssz
