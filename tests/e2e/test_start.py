"""The start as a user meets it: a click the moment the window appears is never lost, and the
program takes no options from a command line.

LD_E2E_FIRST_CLICK_RUNS changes the number of starts of the first-click test."""

import os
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


if __name__ == '__main__':
    unittest.main()
