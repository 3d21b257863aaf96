// Built only by a test that expects the build to fail: char is no element
// type of a protected value.
#include "core/GCryptValue.h"

int main() {
    lumo::GCryptValue<char> refused;
    return refused.value();
}
