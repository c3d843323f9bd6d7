// The host's action descriptor suite with unit-float and boolean items.
// Descriptors are host objects the plug-in refers to by pointer; every
// pointer it hands in is checked against the live ones.
#include <cstdio>
#include <map>
#include <memory>

#include "host_suite_parts.h"

namespace {

// errAEWrongDataType: the key holds an item of another type.
constexpr OSErr kWrongItemType = -1703;

// An item's key identifies it within items, and PutItem keeps one entry per key. The serial gives
// the descriptor its readable name, such as "d3", in call texts.
struct Descriptor {
  int serial;
  std::vector<DescriptorItem> items;
};

// Each map key is the address of the Descriptor that its value owns. Looking up a pointer from the
// plug-in therefore compares addresses and never follows a pointer that is not in the map. Serials
// count up from 1 and are not reused, though the heap may give a later descriptor the address of a
// freed one.
struct DescriptorState {
  std::map<PIActionDescriptor, std::unique_ptr<Descriptor>> live;
  int nextSerial = 1;
};

DescriptorState& State() {
  static DescriptorState state;
  return state;
}

// Seventeen significant digits are enough to read back the same double. The longest such text,
// like -1.7976931348623157e+308, has 24 characters and fits the buffer.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The result points into the vector, so it holds only until an item is added or the descriptor is
// freed.
DescriptorItem* FindItem(std::vector<DescriptorItem>& items, DescriptorKeyID key) {
  for (DescriptorItem& item : items)
    if (item.key == key) return &item;
  return nullptr;
}

// Replaces an item under the same key in place, else appends it.
OSErr PutItem(PIActionDescriptor descriptor, const DescriptorItem& item) {
  std::vector<DescriptorItem>* items = LiveDescriptorItems(descriptor);
  if (items == nullptr) return paramErr;
  // The lookup comes before the limit check, so a full descriptor still accepts a new value for a
  // key it holds. The whole item is overwritten, type included: a boolean put over a unit float
  // leaves a boolean.
  if (DescriptorItem* existing = FindItem(*items, item.key)) {
    *existing = item;
    return noErr;
  }
  if (items->size() >= kMaxDescriptorItems) return memFullErr;
  items->push_back(item);
  return noErr;
}

OSErr PI_CDECL Make(PIActionDescriptor* descriptor) {
  // A nonzero answer from EnterSuiteCall becomes the result of the entry before anything is
  // changed; the other served entries begin the same way.
  if (OSErr fault = OSErr(EnterSuiteCall("Make", ""))) return fault;
  if (descriptor == nullptr) return paramErr;
  *descriptor = NewLiveDescriptor({});
  return noErr;
}

OSErr PI_CDECL Free(PIActionDescriptor descriptor) {
  // The name is built while the descriptor is still in the map; after the erase it would read
  // "unknown".
  if (OSErr fault = OSErr(EnterSuiteCall("Free", DescriptorName(descriptor)))) return fault;
  // Erasing the entry destroys the Descriptor with its items. Null, an unknown pointer or a second
  // Free of the same one erases nothing and gives paramErr.
  return State().live.erase(descriptor) != 0 ? noErr : paramErr;
}

OSErr PI_CDECL PutUnitFloat(PIActionDescriptor descriptor, DescriptorKeyID key,
                            DescriptorUnitID unit, double value) {
  if (OSErr fault = OSErr(EnterSuiteCall("PutUnitFloat", DescriptorName(descriptor) + ", " +
                                                             KeyText(key) + ", " + KeyText(unit) +
                                                             ", " + Number(value))))
    return fault;
  return PutItem(descriptor, DescriptorItem{key, typeUnitFloat, unit, value, 0});
}

OSErr PI_CDECL PutBoolean(PIActionDescriptor descriptor, DescriptorKeyID key, Boolean value) {
  if (OSErr fault = OSErr(EnterSuiteCall("PutBoolean", DescriptorName(descriptor) + ", " +
                                                           KeyText(key) + ", " +
                                                           std::to_string(value))))
    return fault;
  return PutItem(descriptor, DescriptorItem{key, typeBoolean, 0, 0.0, value});
}

// The unit pointer may be null when the caller wants only the number, but value is required. Both
// outputs stay untouched unless the key is found with the right type.
OSErr PI_CDECL GetUnitFloat(PIActionDescriptor descriptor, DescriptorKeyID key,
                            DescriptorUnitID* unit, double* value) {
  if (OSErr fault = OSErr(EnterSuiteCall("GetUnitFloat",
                                         DescriptorName(descriptor) + ", " + KeyText(key))))
    return fault;
  std::vector<DescriptorItem>* items = LiveDescriptorItems(descriptor);
  if (items == nullptr || value == nullptr) return paramErr;
  const DescriptorItem* item = FindItem(*items, key);
  if (item == nullptr) return errMissingParameter;
  if (item->type != typeUnitFloat) return kWrongItemType;
  if (unit != nullptr) *unit = item->unit;
  *value = item->number;
  return noErr;
}

OSErr PI_CDECL GetBoolean(PIActionDescriptor descriptor, DescriptorKeyID key, Boolean* value) {
  if (OSErr fault = OSErr(EnterSuiteCall("GetBoolean",
                                         DescriptorName(descriptor) + ", " + KeyText(key))))
    return fault;
  std::vector<DescriptorItem>* items = LiveDescriptorItems(descriptor);
  if (items == nullptr || value == nullptr) return paramErr;
  const DescriptorItem* item = FindItem(*items, key);
  if (item == nullptr) return errMissingParameter;
  if (item->type != typeBoolean) return kWrongItemType;
  *value = item->flag;
  return noErr;
}

// Entries this host does not serve answer instead of crashing the caller.
OSErr PI_CDECL NotServed() {
  // The call is still announced, but its answer is dropped because the entry fails either way.
  EnterSuiteCall("NotServed", "");
  return errPlugInHostInsufficient;
}

PSActionDescriptorProcs MakeSuite() {
  PSActionDescriptorProcs suite;
  // Views the suite as an array of pointer-sized slots, which holds only while its members are all
  // function pointers. Each slot gets the fallback first, so the real entries must be assigned
  // after the loop or they would be overwritten.
  void** slots = reinterpret_cast<void**>(&suite);
  for (std::size_t i = 0; i < sizeof suite / sizeof(void*); ++i)
    slots[i] = reinterpret_cast<void*>(&NotServed);
  suite.Make = Make;
  suite.Free = Free;
  suite.PutUnitFloat = PutUnitFloat;
  suite.PutBoolean = PutBoolean;
  suite.GetUnitFloat = GetUnitFloat;
  suite.GetBoolean = GetBoolean;
  return suite;
}

}  // namespace

PIActionDescriptor NewLiveDescriptor(std::vector<DescriptorItem> items) {
  DescriptorState& state = State();
  auto descriptor = std::make_unique<Descriptor>(Descriptor{state.nextSerial++, std::move(items)});
  // The address is taken before the unique_ptr is moved into the map. Moving the owner does not
  // move the Descriptor, so the reference stays good until Free.
  PIActionDescriptor ref = reinterpret_cast<PIActionDescriptor>(descriptor.get());
  state.live.emplace(ref, std::move(descriptor));
  return ref;
}

// Returns null for a pointer that is not live. Otherwise the vector stays at the same address
// while other descriptors come and go, and is gone once its own descriptor is freed.
std::vector<DescriptorItem>* LiveDescriptorItems(PIActionDescriptor descriptor) {
  auto it = State().live.find(descriptor);
  return it == State().live.end() ? nullptr : &it->second->items;
}

int LiveDescriptorCount() { return static_cast<int>(State().live.size()); }

// Takes any pointer value, since the entries call it for their call text before they have checked
// the descriptor.
std::string DescriptorName(PIActionDescriptor descriptor) {
  if (descriptor == nullptr) return "NULL";
  auto it = State().live.find(descriptor);
  return it == State().live.end() ? "unknown" : "d" + std::to_string(it->second->serial);
}

const PSActionDescriptorProcs* HostActionDescriptorSuite() {
  static const PSActionDescriptorProcs suite = MakeSuite();
  return &suite;
}
