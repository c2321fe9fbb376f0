/*
 * Sorts the user's choices for a capture into options the queue will apply and options that are
 * only recorded, and words the outcome for people. plan_capture decides by asking the queue's
 * support object, and confirmation later reads both lists. A caller has to check unanswered and
 * refused first, since either means that planning stopped early and the lists are incomplete.
 */
#include "capture_plan.h"

#include <string_view>

#include "default_destination.h"
#include "printable.h"

namespace quilan::netutils {
namespace {

// Indexed by a bool, so "no" must stay first.
constexpr const char* kYesNo[] = {"no", "yes"};

// The recorded choices that the user asked of the queue, as against those with no
// meaning to any queue.
constexpr const char* kAskedOfQueue[] = {"banner", "notify"};

// Applied options in words for people ("2 copies, no banner").
std::string applied_words(const std::vector<Option>& applied) {
  std::string out;
  for (const Option& o : applied) {
    std::string words = o.name + "=" + o.value;
    if (o.name == "copies") words = o.value + (o.value == "1" ? " copy" : " copies");
    if (o.name == "job-sheets") words = o.value == "none" ? "no banner" : "banner";
    if (o.name == "notify-recipient-uri") words = "notify";
    out += (out.empty() ? "" : ", ") + words;
  }
  return out;
}

}  // namespace

CapturePlan plan_capture(const QueueChoices& choices, const DestinationSupport& support,
                         const std::string& user) {
  CapturePlan plan;
  const Option copies{"copies", std::to_string(choices.copies)};
  // Unaccepted copies end the plan, while a banner or notification the queue cannot take is moved
  // to the recorded list.
  if (!support.accepts(copies)) {
    plan.refused = copies.name + "=" + copies.value;
    return plan;
  }
  plan.applied.push_back(copies);
  const Option sheets{"job-sheets", choices.banner ? "standard" : "none"};
  if (support.accepts(sheets))
    plan.applied.push_back(sheets);
  else
    plan.recorded.push_back({"banner", kYesNo[choices.banner]});
  if (choices.notify) {
    const std::optional<bool> by_mail = support.notifies_by_mail();
    // No answer is not the same as "no": recording notify here would pass off a failed query as a
    // queue without mail.
    if (!by_mail) {
      plan.unanswered = true;
      return plan;
    }
    if (*by_mail)
      plan.applied.push_back({"notify-recipient-uri", notify_address(user)});
    else
      plan.recorded.push_back({"notify", "yes"});
  }
  plan.recorded.push_back({"form-feed", kYesNo[choices.form_feed]});
  plan.recorded.push_back({"ti", std::to_string(choices.timeout)});
  return plan;
}

// Escapes each byte outside the unreserved set, so "j doe" gives "mailto:j%20doe@localhost" and an
// "@" in the name cannot pass for the one before the host.
std::string notify_address(const std::string& user) {
  constexpr std::string_view kUnreserved =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "mailto:";
  for (const char ch : user) {
    // Without the cast a byte above 0x7F could be negative and index before the start of kHex.
    const auto byte = static_cast<unsigned char>(ch);
    if (kUnreserved.find(ch) != std::string_view::npos)
      out += ch;
    else
      out += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
  }
  return out + "@localhost";
}

// The result completes a sentence that begins with the name. Bytes from 0x80 up are accepted, so
// UTF-8 names pass.
std::string queue_name_error(const std::string& name) {
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) return "holds a control byte";
    if (ch == ' ') return "holds a blank";
    if (ch == '/') return "holds a \"/\"";
  }
  return "";
}

std::string confirmation(const std::string& queue, const CapturePlan& plan) {
  // A destination named in the environment overrides the capture for lp, so the options are left
  // out of this message.
  if (const auto named = environment_destination())
    return "Capturing to " + printable(queue) + ", but " + named->first + " sends lp to " +
           printable(named->second) + ".";
  // form-feed and ti are in every complete plan, so only banner and notify are worth reporting as
  // not applied.
  std::vector<Option> unapplied;
  for (const Option& o : plan.recorded)
    for (const std::string asked : kAskedOfQueue)
      if (o.name == asked) unapplied.push_back(o);
  std::string out = "Capturing to " + printable(queue) + ": " + applied_words(plan.applied);
  if (!unapplied.empty()) out += "; " + recorded_words(unapplied, " and ") + " recorded only";
  return out + ".";
}

}  // namespace quilan::netutils
