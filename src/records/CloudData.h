#pragma once
// The holder a record controller keeps: its single member Data is the record itself.

template <class T>
struct CloudData {
  T Data{};
};
