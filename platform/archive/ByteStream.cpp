#include "platform/archive/ByteStream.h"

#include "platform/system/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {} // namespace plat
