#include "widgets/ChannelOrder.h"

#include <utility>

CChannelOrder::CChannelOrder(const CColorF& color)
    : red(color.red), green(color.green), blue(color.blue), order{&red, &green, &blue}, alpha(color.alpha) {
  // A selection pass that swaps only on strictly greater values.
  for (int i = 0; i < 2; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (*order[i] > *order[j]) std::swap(order[i], order[j]);
}
