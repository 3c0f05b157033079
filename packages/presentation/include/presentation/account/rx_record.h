#pragma once

#include "shared/framework/rx.h"

namespace presentation {

// An observable form record that a control edits in place: the control gets
// `record()` and the controller calls refresh() after changing it.
template <class T>
class RxRecord : public shared::Rx<T> {
public:
    using shared::Rx<T>::Rx;
    T* record() { return &this->m_value; }
};

}  // namespace presentation
