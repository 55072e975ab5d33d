// The application's message subscriptions (the list itself is CMsgPoster::CPairA).
#include "foundation/QuorvaneApp.h"

void CQuorvaneApp::SubscribeMessage(CWnd* window, UINT message) {
  m_subscriptions.Subscribe(window, message);
}

BOOL CQuorvaneApp::UnsubscribeMessage(CWnd* window, UINT message) {
  return m_subscriptions.Unsubscribe(window, message);
}

// Only the message number is compared, not the window it is for. PreTranslateMessage asks this
// first and calls PostToSubscribers only on a yes.
BOOL CQuorvaneApp::IsSubscribedMessage(const MSG& msg) const {
  return m_subscriptions.IsSubscribed(msg.message);
}

void CQuorvaneApp::PostToSubscribers(const MSG& msg) { m_subscriptions.PostToSubscribers(msg); }
