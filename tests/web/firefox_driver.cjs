// Firefox ESR for the web tests (engines.py): Debian's firefox-esr, driven over WebDriver BiDi
// by puppeteer-core, which downloads no browser. It reads one command a line on stdin, as JSON
// {op, ...}, and answers each on stdout with one line {value} or {error}.
//   open {url}              loads the address and waits for its load event
//   script {body, args}     runs the body as a function's (its `return` is the value) with args
//                           as `arguments`; with async true, the last argument is a callback
//                           that gives the value within `timeout` s, as Selenium's
//                           execute_async_script has it
//   click {selector}        a mouse click on the element's centre
//   click_at {x, y}         a mouse click at a point of the viewport (CSS px)
//   press {keys}            each key pressed in turn on what has the focus: 'b', 'Backspace', or a
//                           chord such as 'Control+v'
//   back, reload            the browser's Back and reload
//   screenshot {path}       the viewport as PNG
//   errors                  the console's errors and uncaught exceptions since the last call
// The page is 360 x 640 CSS px unless TAVELNOR_FIREFOX_SIZE says otherwise (WIDTHxHEIGHT).
'use strict';
const readline = require('node:readline');
const puppeteer = require(process.env.TAVELNOR_PUPPETEER);

async function main() {
    const [width, height] = (process.env.TAVELNOR_FIREFOX_SIZE || '360x640').split('x').map(Number);
    const browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: process.env.TAVELNOR_FIREFOX,
        headless: true,
        // Firefox's own updates, telemetry and start pages would ask other hosts.
        extraPrefsFirefox: {
            'app.update.enabled': false,
            'browser.shell.checkDefaultBrowser': false,
            'datareporting.policy.dataSubmissionEnabled': false,
            'toolkit.telemetry.enabled': false,
            'network.captive-portal-service.enabled': false,
            'network.connectivity-service.enabled': false,
        },
    });
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width, height });
    let errors = [];
    page.on('console', (message) => {
        if (message.type() === 'error')
            errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));

    const ops = {
        open: ({ url }) => page.goto(url, { waitUntil: 'load' }).then(() => null),
        script: ({ body, args, async, timeout }) => {
            const call = `(function () {\n${body}\n})`;
            if (!async)
                return page.evaluate(`${call}.apply(null, ${JSON.stringify(args)})`);
            const run = page.evaluate(
                `new Promise((done) => ${call}.apply(null, ${JSON.stringify(args)}.concat([done])))`);
            let timer;
            const late = new Promise((_, fail) => {
                timer = setTimeout(() => fail(new Error(`script timeout (${timeout} s)`)), timeout * 1000);
            });
            return Promise.race([run, late]).finally(() => clearTimeout(timer));
        },
        click: ({ selector }) => page.click(selector).then(() => null),
        click_at: ({ x, y }) => page.mouse.click(x, y).then(() => null),
        press: async ({ keys }) => {
            for (const key of keys) {
                const parts = key.length > 1 ? key.split('+') : [key];
                const last = parts.pop();
                for (const modifier of parts)
                    await page.keyboard.down(modifier);
                await page.keyboard.press(last);
                for (const modifier of parts.reverse())
                    await page.keyboard.up(modifier);
            }
            return null;
        },
        back: () => page.goBack().then(() => null),
        reload: () => page.reload({ waitUntil: 'load' }).then(() => null),
        screenshot: ({ path }) => page.screenshot({ path }).then(() => null),
        errors: () => {
            const since = errors;
            errors = [];
            return since;
        },
    };

    const lines = readline.createInterface({ input: process.stdin });
    for await (const line of lines) {
        let answer;
        try {
            const command = JSON.parse(line);
            const value = await ops[command.op](command);
            answer = { value: value === undefined ? null : value };
        } catch (error) {
            answer = { error: String(error && error.stack ? error.stack : error) };
        }
        process.stdout.write(JSON.stringify(answer) + '\n');
    }
    await browser.close();
}

main().catch((error) => {
    process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
    process.exit(1);
});
