"""The start as a user meets it: a click the moment the window appears is never lost, the program
takes no options from a command line, and on a desktop smaller than the window the caption and the
option bar are on the screen.

LD_E2E_FIRST_CLICK_RUNS changes the number of starts of the first-click test."""

import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time
import unittest

import harness
from fault_case import report
from harness import PREVIEW_BUTTON, WINDOW_TITLE, needs, wait_until

PANEL_RECT = (0, 630, 1090, 40)  # the options bar, kept inside the client's right edge


class BusyCore:
    """Keeps one core busy for as long as it runs, as another program on the machine would."""

    def __enter__(self):
        self.process = subprocess.Popen(['sh', '-c', 'while :; do :; done'],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        harness.end_process(self.process)


class FirstClick(harness.ProgramTestCase):
    """The templates are held back, so a click on 按钮1 meets the not-ready message: the message
    shows that the click arrived."""

    HOLD_TEMPLATES = True
    START_PROGRAM = False

    def mapped_window(self, run):
        if run.process.poll() is not None:
            raise AssertionError('the program ended with status %d before its window showed'
                                 % run.process.returncode)
        ids = run.windows_titled(WINDOW_TITLE)
        return ids[0] if ids else None

    def start_and_click(self, number):
        """Starts the program, clicks 按钮1 as soon as the window is mapped and returns the
        seconds from that click to the message, or None when the message never came."""
        run = harness.ProgramRun(self.display, self.program_path, self.artifacts)
        try:
            run.launch(log_name='program-%02d.log' % number)
            run.window = wait_until(lambda: self.mapped_window(run), 30,
                                    'the main window of start %d' % number, interval=0.005)
            clicked = time.monotonic()
            run.click(PREVIEW_BUTTON)
            try:
                run.wait_for_message_box(timeout=10)
            except AssertionError:
                run.screenshot('start-%02d-no-message' % number)
                return None
            return time.monotonic() - clicked
        finally:
            run.stop()

    def test_clickOnThePreviewButtonTheMomentTheWindowIsMapped_isNeverLost(self):
        starts = int(os.environ.get('LD_E2E_FIRST_CLICK_RUNS', '20'))
        with BusyCore():
            delays = [self.start_and_click(number) for number in range(starts)]
        answered = [d for d in delays if d is not None]
        lost = [number for number, d in enumerate(delays) if d is None]
        report(self, 'first click: %d starts with the other core busy, %d clicks lost; click to '
                     'message median %.3f s, max %.3f s'
               % (starts, len(lost), statistics.median(answered) if answered else float('nan'),
                  max(answered) if answered else float('nan')))
        self.assertEqual(lost, [], 'starts whose first click was lost')


class CommandLine(harness.ProgramTestCase):
    START_PROGRAM = False

    @needs('takes_qt_options', 'noQtOptionsOnWindows')
    def test_platformOption_doesNotLetItRunWithoutADisplay(self):
        directory = tempfile.mkdtemp(prefix='ld-e2e-no-display-')
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        program = os.path.join(directory, 'lingdan-preview')
        shutil.copy2(self.program_path, program)
        env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': directory,
               'LANG': 'C.UTF-8'}
        with open(os.path.join(self.artifacts, 'program.log'), 'wb') as log:
            process = subprocess.Popen([program, '-platform', 'offscreen'], cwd=directory, env=env,
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            status = process.wait(20)
        except subprocess.TimeoutExpired:
            harness.end_process(process)
            self.fail('the program ran without a display, on the platform its command line named')
        self.assertNotEqual(status, 0)
        self.assertEqual(self.server.requested(self.MARKET), 0, 'it never got as far as the fetch')

    def panel_after_start(self, label, args):
        run = harness.ProgramRun(self.display, self.program_path, self.artifacts)
        try:
            run.start(args=args)
            picture, _ = run.settled_picture(label, PANEL_RECT)
            return picture
        finally:
            run.stop()

    def test_reverseOption_leavesTheLayoutAsDefined(self):
        reversed_ = self.panel_after_start('with-reverse', ['-reverse'])
        plain = self.panel_after_start('without-options', [])
        self.assertEqual(reversed_.differing_pixels(plain), 0,
                         'the options bar looks the same with -reverse')


class SmallDesktop(harness.ProgramTestCase):
    """A 1366x768 laptop at 125 %: a desktop of 1093x614, too small for the 1100x700 window. The
    templates are held back, so a click on 按钮1 meets the not-ready message."""

    SCREEN = '1093x614'
    HOLD_TEMPLATES = True

    def outer_rect(self):
        """The window manager's frame around the window, as the screen shows it: the ancestor of
        the program's window just below the root."""
        window = self.run_.window
        while True:
            tree = self.display.run('xwininfo', '-tree', '-id', window)
            root = re.search(r'Root window id: (0x[0-9a-f]+)', tree).group(1)
            parent = re.search(r'Parent window id: (0x[0-9a-f]+)', tree).group(1)
            if parent == root:
                return self.run_.client_rect(window)
            window = parent

    def test_desktopSmallerThanTheWindow_startsMaximisedInsideIt_andItsOptionBarTakesClicks(self):
        screen_width, screen_height = (int(n) for n in self.SCREEN.split('x'))
        # The window manager may place it a moment after it is mapped.
        time.sleep(1.0)
        self.run_.screenshot('started')
        x, y, width, height = self.run_.client_rect()
        outer_x, outer_y, outer_width, outer_height = self.outer_rect()
        self.assertTrue(x >= 0 and y >= 0 and x + width <= screen_width
                        and y + height <= screen_height,
                        'the client area %r lies on the screen' % ((x, y, width, height),))
        # A maximised window may hang its thin outer border past the screen's edge, as on
        # Windows; its caption stays on the screen.
        border = 8
        self.assertGreaterEqual(y - max(outer_y, 0), 15, 'the caption is on the screen')
        self.assertGreaterEqual(outer_y, -border, 'only a border lies above the screen')
        self.assertLessEqual(outer_y + outer_height, screen_height + border,
                             'only a border lies below the screen')
        state = self.display.run('xprop', '-id', self.run_.window, '_NET_WM_STATE')
        self.assertIn('_NET_WM_STATE_MAXIMIZED_VERT', state)
        self.assertIn('_NET_WM_STATE_MAXIMIZED_HORZ', state)
        # 按钮1's middle lies 135 pixels left of the window's outer right edge, and the option bar
        # 70 pixels above its outer bottom edge, of which the frame takes a share the program
        # knows and the test does not: look for the button along the bottom of the client area.
        button_x = outer_x + outer_width - x - 170 + 35
        for above in range(10, 90, 6):
            self.run_.click((button_x, height - above))
            try:
                self.run_.wait_for_message_box(timeout=1.5)
                return
            except AssertionError:
                continue
        self.run_.screenshot('no-message')
        self.fail('no click along the bottom of the window reached 按钮1')


if __name__ == '__main__':
    unittest.main()
