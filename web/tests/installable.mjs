// What the tests and the release check share about the site as an installable, offline page: its
// web app manifest read and checked as a browser reads it, and the service worker's keeping of
// the site's files.

// The manifest the page links, with every way it falls short of what a browser needs to install
// the game: the fields, and each icon fetched and decoded at the size it claims. Chromium's own
// reading of it (its parse errors) comes first; Firefox tells nobody how it reads a manifest, so
// there the reading is ours alone (`browserRead` says whether the browser's came too).
export async function checkManifest(page) {
    const problems = [];
    const browserRead = page.browser().protocol === 'cdp';
    if (browserRead) {
        const cdp = await page.createCDPSession();
        const read = await cdp.send('Page.getAppManifest');
        await cdp.detach();
        for (const error of read.errors) {
            problems.push(`Chromium: ${error.message}`);
        }
    }
    const found = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        if (!link) {
            return { missing: true };
        }
        const response = await fetch(link.href);
        const manifest = await response.json();
        const icons = [];
        for (const icon of manifest.icons ?? []) {
            const url = new URL(icon.src, link.href).href;
            try {
                const bitmap = await createImageBitmap(await (await fetch(url)).blob());
                icons.push({ ...icon, decoded: `${bitmap.width}x${bitmap.height}` });
            } catch (error) {
                icons.push({ ...icon, decoded: `not decodable: ${error.message}` });
            }
        }
        return {
            url: link.href, type: response.headers.get('Content-Type'), manifest, icons,
            startUrl: new URL(manifest.start_url ?? '', link.href).href,
            scope: new URL(manifest.scope ?? '.', link.href).href,
            site: new URL('.', location.href).href,
            themeMeta: document.querySelector('meta[name="theme-color"]')?.content,
        };
    });
    if (found.missing) {
        return { problems: ['the page links no manifest'] };
    }
    const { manifest, icons } = found;
    const expect = (ok, problem) => ok || problems.push(problem);
    expect(manifest.name === 'Vellumgard', `name is ${JSON.stringify(manifest.name)}`);
    expect(typeof manifest.short_name === 'string' && manifest.short_name.length > 0 &&
           manifest.short_name.length <= 12, `short_name is ${JSON.stringify(manifest.short_name)}`);
    expect(manifest.display === 'standalone', `display is ${JSON.stringify(manifest.display)}`);
    expect(found.startUrl.startsWith(found.site) && found.scope === found.site,
           `start_url ${found.startUrl} and scope ${found.scope} are not the site's ${found.site}`);
    for (const field of ['theme_color', 'background_color']) {
        expect(/^#[0-9a-f]{6}$/i.test(manifest[field] ?? ''), `${field} is ${manifest[field]}`);
    }
    expect(found.themeMeta === manifest.theme_color,
           `the page's theme-color ${found.themeMeta} is not the manifest's`);
    const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
    for (const [sizes, purpose] of wanted) {
        const icon = icons.find(i => i.sizes === sizes && (i.purpose ?? 'any').split(' ').includes(purpose));
        if (!icon) {
            problems.push(`no ${purpose} icon of ${sizes}`);
        }
    }
    for (const icon of icons) {
        expect(icon.decoded === icon.sizes, `${icon.src} is ${icon.sizes} but decodes as ${icon.decoded}`);
        expect(icon.type === 'image/png', `${icon.src} has type ${icon.type}`);
    }
    return { problems, manifest, icons, url: found.url, type: found.type, browserRead };
}

// Waits until the page's service worker is active, and returns the files its cache keeps (paths
// within the site's folder, sorted).
export async function keptFiles(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const site = registration.scope;
        const kept = [];
        for (const name of await caches.keys()) {
            for (const request of await (await caches.open(name)).keys()) {
                kept.push(request.url.startsWith(site) ? request.url.slice(site.length) : request.url);
            }
        }
        return kept.sort();
    });
}

// The page loaded again with the network cut off (the page's own requests and the service
// worker's), until the battle's first picture is on the canvas.
export async function reloadOffline(page) {
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.vellumgard.ready);
}
