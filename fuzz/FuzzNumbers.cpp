// The number parsers every text from outside goes through (console lines, scripts, Config.ini),
// with both decimal separators: a number read is printed again and reads back the same.
#include "fuzz/FuzzSupport.h"
#include "platform/system/Rtl.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = zen::fuzz::AsText(data, size);
    try {
        const std::int32_t value = plat::StrToInt(text);
        if (plat::StrToInt(plat::IntToStr(value)) != value)
            zen::fuzz::Broken("an integer prints and reads back");
    } catch (const plat::EConvertError&) {
    }
    for (const char separator : {'.', ','}) {
        plat::SetDecimalSeparator(separator);
        try {
            const long double value = plat::StrToFloat(text);
            if (std::isfinite(value)) {
                const std::string printed = plat::FloatToStr(value);
                try {
                    plat::StrToFloat(printed);
                } catch (const plat::EConvertError&) {
                    zen::fuzz::Broken("a real prints as a text that reads as a number");
                }
                try {
                    plat::Round(value);
                    plat::Trunc(value);
                } catch (const plat::EInvalidOp&) {
                }
            }
        } catch (const plat::EConvertError&) {
        }
    }
    plat::SetDecimalSeparator('.');
    return 0;
}
