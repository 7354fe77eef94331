// Makes the consent-string fixtures with the IAB's public TCF library, so the decoder is checked
// against strings it did not make itself. Run on purpose only; the output is committed:
//   npm install --prefix /tmp/tcf @iabtechlabtcf/core@1.5.22
//   node tools/tcf/make-fixtures.cjs /tmp/tcf/node_modules > tests/fixtures/tcf/library-strings.json
const path = require('path');
const { TCModel, TCString, GVL, PurposeRestriction } = require(path.join(process.argv[2], '@iabtechlabtcf/core'));

const ids = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
const named = (list) => Object.fromEntries(list.map((id) => [id, { id, name: `n${id}`, description: '' }]));

const vendors = {};
for (const id of ids(1, 600)) {
  vendors[id] = {
    id, name: `v${id}`, purposes: ids(1, 11), legIntPurposes: [2, 7, 8, 9, 10, 11],
    flexiblePurposes: [2, 7, 8, 9, 10, 11], specialPurposes: [], features: [], specialFeatures: [1, 2],
    policyUrl: '', cookieMaxAgeSeconds: 0, usesCookies: false, deviceStorageDisclosureUrl: '',
  };
}
const vendorList = {
  gvlSpecificationVersion: 3, vendorListVersion: 48, tcfPolicyVersion: 5, lastUpdated: '2024-05-02T16:00:00Z',
  purposes: named(ids(1, 11)), specialPurposes: named([1, 2, 3]), features: named([1, 2, 3]),
  specialFeatures: named([1, 2]), stacks: {}, vendors,
};

function model(edit) {
  const m = new TCModel(new GVL(vendorList));
  m.cmpId = 300;
  m.cmpVersion = 2;
  m.consentScreen = 1;
  m.created = new Date(Date.UTC(2024, 4, 2, 10, 30, 15, 400));
  m.lastUpdated = new Date(Date.UTC(2024, 5, 11, 8, 0, 0, 0));
  edit(m);
  return m;
}

const cases = [
  ['consent to chosen purposes', model((m) => m.purposeConsents.set([1, 3, 4, 7])), {}],
  ['vendors as a bit field', model((m) => {
    m.purposeConsents.set(ids(1, 10));
    m.purposeLegitimateInterests.set([2, 7, 8]);
    m.vendorConsents.set([1, 2, 5, 8, 13]);
    m.vendorLegitimateInterests.set([2, 5]);
  }), {}],
  ['vendors as ranges', model((m) => {
    m.vendorConsents.set([...ids(1, 400), 402, ...ids(500, 600)]);
    m.vendorLegitimateInterests.set(ids(10, 30));
  }), {}],
  ['special features and publisher country', model((m) => {
    m.specialFeatureOptins.set([1, 2]);
    m.purposeOneTreatment = true;
    m.publisherCountryCode = 'DE';
    m.useNonStandardTexts = true;
    m.purposeConsents.set([2, 11]);
  }), {}],
  ['service specific with restrictions and publisher purposes', model((m) => {
    m.isServiceSpecific = true;
    m.purposeConsents.set([1, 2, 7]);
    m.vendorConsents.set([3, 4, 5, 10]);
    const require = new PurposeRestriction(2, 1);
    for (const v of [3, 4, 5]) m.publisherRestrictions.add(v, require);
    const notAllowed = new PurposeRestriction(7, 0);
    m.publisherRestrictions.add(10, notAllowed);
    m.publisherConsents.set([1, 2]);
    m.publisherLegitimateInterests.set([7]);
    m.numCustomPurposes = 3;
    m.publisherCustomConsents.set([1, 3]);
    m.publisherCustomLegitimateInterests.set([2]);
  }), {}],
  ['vendors disclosed and allowed', model((m) => {
    m.purposeConsents.set([1]);
    m.vendorsDisclosed.set(ids(1, 20));
    m.vendorsAllowed.set([3, 6]);
  }), { segments: ['core', 'vendorsDisclosed', 'vendorsAllowed'] }],
  ['everything consented', model((m) => {
    m.setAll();
  }), {}],
];

const set = (vector) => {
  const out = [];
  vector.forEach((value, id) => { if (value) out.push(id); });
  return out.sort((a, b) => a - b);
};
const deci = (date) => Math.round(date.getTime() / 100);

const out = cases.map(([name, m, options]) => {
  const string = TCString.encode(m, options);
  const d = TCString.decode(string);
  const restrictions = Array.from(d.publisherRestrictions.map.entries()).map(([hash, vendorIds]) => {
    const r = PurposeRestriction.unHash(hash);
    return { key: r.purposeId, type: r.restrictionType, ids: Array.from(vendorIds).sort((a, b) => a - b) };
  });
  return {
    name, string,
    fields: {
      Version: d.version, Created: deci(d.created), LastUpdated: deci(d.lastUpdated), CmpId: d.cmpId,
      CmpVersion: d.cmpVersion, ConsentScreen: d.consentScreen, ConsentLanguage: d.consentLanguage,
      VendorListVersion: d.vendorListVersion, PolicyVersion: d.policyVersion,
      IsServiceSpecific: d.isServiceSpecific, UseNonStandardStacks: d.useNonStandardTexts,
      SpecialFeatureOptins: set(d.specialFeatureOptins), PurposeConsents: set(d.purposeConsents),
      PurposeLegitimateInterests: set(d.purposeLegitimateInterests), PurposeOneTreatment: d.purposeOneTreatment,
      PublisherCountryCode: d.publisherCountryCode, VendorConsents: set(d.vendorConsents),
      VendorLegitimateInterests: set(d.vendorLegitimateInterests), PublisherRestrictions: restrictions,
      PublisherConsents: set(d.publisherConsents), PublisherLegitimateInterests: set(d.publisherLegitimateInterests),
      NumCustomPurposes: d.numCustomPurposes, PublisherCustomConsents: set(d.publisherCustomConsents),
      PublisherCustomLegitimateInterests: set(d.publisherCustomLegitimateInterests),
      VendorsAllowed: set(d.vendorsAllowed), VendorsDisclosed: set(d.vendorsDisclosed),
    },
  };
});
process.stdout.write(JSON.stringify(out, null, 1) + '\n');
