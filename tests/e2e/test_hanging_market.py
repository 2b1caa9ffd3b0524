"""A market request that the template server takes and never answers: the program gives up on it
after its idle limit (30 s, the program's own), fetches the Tmall frame and previews on it."""

import time
import unittest

from fault_case import FaultTestCase, report, wait_for_server_stop
from harness import wait_until
from preview_case import block

# The program's idle limit, and room for a slow start under Wine.
IDLE_LIMIT = 30
WAIT_FOR_TMALL = IDLE_LIMIT + 60


class HangingMarketRequest(FaultTestCase):

    def before_start(self):
        self.server.set_handler(self.MARKET, wait_for_server_stop)

    def test_marketNeverAnswered_isGivenUp_andTheTmallFramePreviews(self):
        wait_until(lambda: self.server.requested(self.MARKET), 20, 'the market template request')
        asked = time.monotonic()
        wait_until(lambda: self.server.was_answered(self.TMALL), WAIT_FOR_TMALL,
                   'the Tmall template, once the market request is given up')
        report(self, 'Tmall frame requested %.1f s after the market request'
               % (time.monotonic() - asked))
        self.assertEqual(self.server.requested(self.MARKET), 1, 'the market request is not retried')
        self.wait_installed()
        # Nothing of the market frame came: that edition has no page to start from.
        self.expect_not_ready('market')
        self.choose_edition(1)
        self.preview('WideArea', block('#ff8c00'), 'tmall', '#ff8c00')
        self.preview('RightColumn', block('#2e8b57'), 'tmall-right', '#2e8b57')
        self.expect_only_main_window()
        self.expect_prompt_exit(self.run_.close_by_escape(), 'after the market request was given up')


if __name__ == '__main__':
    unittest.main()
