/*
 * Translates between attribute enumerators and their text keys, using one constant table in both
 * directions. Going to text is a direct index by the enumerator's number; going back is a scan
 * whose matching position is cast to the enumerator. Both directions therefore depend on table and
 * enumeration staying in step: a key inserted or removed in only one of them shifts the meaning of
 * those after it.
 */
#include "telemetry/telemetry_attribute.h"

namespace quibbet {

namespace {

// Indexed by the enumeration's value, so this list follows the declared order.
constexpr std::array<std::string_view, telemetryAttributeCount> attributeKeys{
    "tool",
    "annotation_kind",
    "copy_mode",
    "preference_schema",
    "preference_property",
    "preference_context",
    "preference_from",
    "preference_to",
    "from_factory_default",
    "to_factory_default",
    "output_action",
    "summary_count",
    "counts_capped",
    "colour",
    "arrow_preset",
    "line_pattern",
    "text_preset",
    "sticker",
    "colour_espresso_count",
    "colour_collar_coral_count",
    "colour_blue_count",
    "colour_green_count",
    "colour_yellow_count",
    "colour_white_count",
    "colour_sky_count",
    "colour_golden_fur_count",
    "colour_orange_fur_count",
    "colour_deep_gold_count",
    "colour_peach_count",
    "colour_rose_count",
    "colour_other_count",
    "arrow_straight_count",
    "arrow_quadratic_count",
    "line_solid_count",
    "line_dashed_count",
    "line_dotted_count",
    "text_plain_count",
    "text_callout_count",
    "text_note_count",
    "sticker_angry_count",
    "sticker_happy_count",
    "sticker_star_eyes_count",
    "sticker_pointing_count",
    "sticker_pointing_left_count",
    "sticker_pointing_up_count",
    "sticker_stop_count",
    "sticker_green_tick_count",
    "sticker_other_count",
    "image_width",
    "image_height",
    "annotation_count",
    "blur_annotation_count",
    "duration_ms",
    "image_changed",
    "content_changed",
    "selection_changed",
    "blur_cache_hits",
    "blur_cache_misses",
    "slow_blur_render_count",
    "max_blur_render_ms",
};

} // namespace

// The enumerator is the index: copyMode is 2 and yields "copy_mode". A number cast from outside
// the table makes `at` throw std::out_of_range.
std::string_view rawValue(TelemetryAttribute attribute) {
    return attributeKeys.at(static_cast<std::size_t>(attribute));
}

// Inverse of rawValue: "copy_mode" matches at i = 2, which casts back to copyMode.
std::optional<TelemetryAttribute> telemetryAttributeFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < attributeKeys.size(); ++i) {
        if (attributeKeys[i] == text) {
            return static_cast<TelemetryAttribute>(i);
        }
    }
    return std::nullopt;
}

} // namespace quibbet
