// DrawBarcode over all 40 symbology entries with any data bytes, rotation,
// box, scale and text options, on the recording surface, and the encoders
// themselves and the density check with the same request whatever its data. A fault is a crash,
// a sanitizer report, a hang, runaway memory or refused data drawn.
#include <fuzzer/FuzzedDataProvider.h>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "platform/recording_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  platform::RecordingSurface surface;
  barcode::BarcodeRequest request;
  request.surface = &surface;
  request.symbology = input.ConsumeIntegralInRange<int32_t>(0, barcode::kSymbologyCount - 1);
  // Mostly the four drawn rotations, sometimes any angle.
  static constexpr int32_t kRotations[] = {0, 90, 180, 270};
  request.rotation = input.ConsumeBool() ? input.PickValueInArray(kRotations) : input.ConsumeIntegral<int32_t>();
  // Boxes from tiny to large, in either corner order, and now and then any value.
  const auto coordinate = [&input] {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2000, 20000) : input.ConsumeIntegral<int32_t>();
  };
  request.box = {coordinate(), coordinate(), coordinate(), coordinate()};
  request.scale = input.ConsumeBool() ? input.ConsumeFloatingPointInRange<float>(0.01f, 10.0f)
                                      : input.ConsumeFloatingPoint<float>();
  request.addCheckDigit = input.ConsumeIntegralInRange<int32_t>(-1, 2);
  request.wideRatio = input.ConsumeRandomLengthString(8);
  request.textFontSize = input.ConsumeIntegralInRange<int32_t>(-10, 200);
  request.showText = input.ConsumeIntegralInRange<int32_t>(-1, 2);
  request.textBandFactor = input.ConsumeFloatingPointInRange<float>(-2.0f, 10.0f);
  request.textSide = input.ConsumeIntegralInRange<int32_t>(-1, 2);
  request.groupText = input.ConsumeIntegralInRange<int32_t>(-1, 2);
  request.groupSeparator = input.ConsumeRandomLengthString(4);
  request.groupSizes = input.ConsumeRandomLengthString(16);
  request.textAlign = input.ConsumeIntegralInRange<int32_t>(-1, 4);
  request.quietZoneMarkers = input.ConsumeIntegralInRange<int32_t>(-1, 2);
  request.starredText = input.ConsumeIntegralInRange<int32_t>(-1, 2);
  request.data = input.ConsumeRemainingBytesAsString();
  if (!barcode::DrawBarcode(request).Encodable() && !surface.Calls().empty()) __builtin_trap();
  surface.Clear();
  // The density check only measures: it draws nothing on the surface.
  const barcode::DataFault density = barcode::CheckBarcodeDensity(request, 2540.0 / 600).fault;
  if ((density != barcode::DataFault::None && density != barcode::DataFault::TooDense) ||
      !surface.Only(platform::RecordingSurface::Op::FillRectangle).empty())
    __builtin_trap();
  surface.Clear();
  barcode::EncodeBarcode(request);
  return 0;
}
