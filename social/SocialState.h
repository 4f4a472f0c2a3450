#pragma once
// What the social subsystem keeps between frames: one part per feature.
#include "social/mail/MailBadgeState.h"
#include "social/pm/MessengerState.h"
#include "social/prompts/PromptsState.h"
#include "social/radar/RadarState.h"
#include "social/team/TeamState.h"

namespace qz {

struct SocialState : TeamState, MessengerState, RadarState, PromptsState, MailBadgeState {};

}  // namespace qz
