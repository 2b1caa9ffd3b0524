#pragma once

#include <string>

#include "common/text.h"

namespace ld::bench {

// The snippet of each bench preview, about 400 bytes: markup, an inline style and GBK words
// ("瓴丹测试商品", a price). A growing baseline page adds the same block before each reload.
inline Text BenchSnippet(int serial) {
  Text block = "<div class=\"ld-bench\" style=\"float:left;width:180px;margin:4px\">";
  for (int i = 0; i < 3; ++i) {
    block += "<p><a href=\"http://127.0.0.1/item?id=" + std::to_string(serial * 10 + i) +
             "\">\xea\xb2\xb5\xa4\xb2\xe2\xca\xd4\xc9\xcc\xc6\xb7 " + std::to_string(i) +
             "</a> <b>\xa3\xa4" + std::to_string(99 + i) + ".00</b></p>\r\n";
  }
  block += "</div>\r\n";
  return block;
}

}  // namespace ld::bench
