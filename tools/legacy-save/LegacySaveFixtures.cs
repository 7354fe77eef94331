// Writes the old game's save file ("save.dat") the way the old game did: one profile graph
// through the platform's binary object serializer. The classes below mirror the old profile
// classes member for member (names, types, order); observable values sit in a serialisable
// ReactiveProperty<T> with its one field "value". Three forms are written: the current one, the
// oldest one (stars per island, the obsolete offer flags) and a few broken files.
//
//   tools/legacy-save/setup          installs the compiler and runtime (Debian: mono-mcs, mono-runtime)
//   tools/legacy-save/make-fixtures  builds this program and writes tests/fixtures/legacy-save
//   mono Assembly-CSharp.exe --read FILE   prints what the old game reads from a file
// The program is built as "Assembly-CSharp", the library name the old game's classes had.

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

namespace Game
{
    public enum EUpgrade {
        None = 0,
        SawCount = 1,
        ProngsCount = 2,
        RotationSpeed = 3,
        TrunkSize = 4,
        WheelCount = 5,
        TrolleySpeed = 6,
        TrolleyCapacity = 7,
        FarmerSawSpeed = 8,
        FarmerProngsCount = 9,
        FarmerBackpackCapacity = 10,
        HenhouseCapacity = 11,
        HenhouseChickenAmount = 12,
        BarnCapacity = 13,
        BarnCowAmount = 14,
        EmployeeSpeed = 15,
        EmployeeCapacity = 16,
        EmployeeCount = 17,
        HayloftCapacity = 18,
    }
    public enum EBuilding {
        None = 0,
        Sell = 1,
        Upgrade = 2,
        Factory = 3,
        Shop = 4,
        Farm = 5,
        Map = 6,
        Garage = 7,
        Hayloft = 8,
        Henhouse = 9,
        Barn = 10,
        Market = 11,
        FarmUpgrade = 12,
        Recycle = 13,
    }
    public enum EGoods {
        None = 0,
        Hay = 1,
        Egg = 2,
        Milk = 3,
        Tomato = 4,
        Strawberry = 5,
        Corn = 6,
        Wool = 7,
    }
    public enum EGrass {
        None = 0,
        Green = 100,
        Yellow = 200,
        Blue = 300,
        Cyan = 400,
        Orange = 500,
        Red = 600,
        Purple = 700,
        Violet = 800,
        Azure = 900,
        Lemon = 1000,
        LightGreen = 1100,
        Pink = 1200,
        Carrot = 1300,
        DeepBlue = 1400,
        Emerald = 1500,
        Bordeaux = 1600,
        Plum = 1700,
        Brown = 1800,
        Gray = 1900,
        DarkGray = 2000,
    }
    public enum ESkin {
        None = 0,
        Default = 1,
        Skin01 = 2,
        Skin02 = 3,
        Skin03 = 4,
        Skin04 = 5,
        Skin05 = 6,
        Cybertrack = 7,
    }
    public enum EAvatar {
        None = 0,
        Mower = 1,
        Driver = 2,
        Farmer = 3,
    }
    public enum EBoost {
        None = 0,
        GatherArea = 1,
        BladeSize = 2,
        EndlessTrunk = 3,
        MaxDamage = 4,
    }
    public enum EIapProduct {
        None = 0,
        HCcy_20 = 1,
        HCcy_130 = 2,
        HCcy_250 = 3,
        HCcy_550 = 4,
        HCcy_850 = 5,
        HCcy_1200 = 6,
        ShopCyberOffer = 7,
        PopupCyberOffer = 8,
        PopupDiscountCyberOffer = 9,
        BoostWideSaw = 10,
        BoostInfiniteCapacity = 11,
        BoostMagnet = 12,
        NoAds = 13,
        SCcy_1000 = 14,
        SCcy_6500 = 15,
        SCcy_12500 = 16,
        SCcy_27500 = 17,
        SCcy_42500 = 18,
        SCcy_60000 = 19,
    }
    public enum EMetaTutorStep {
        None = 0,
        TakeHay = 1,
        GiveHay = 2,
        WaitForEgg = 3,
        TakeEgg = 4,
        SellEgg = 5,
        WaitMoney = 6,
        TakeMoney = 7,
        GoToFarmUpgrade = 8,
        BuyHenhouseUpgrade = 9,
        LookAtNewChicken = 10,
        Completed = 11,
    }
}

namespace UniRx
{
    [Serializable]
    public class ReactiveProperty<T>
    {
        public T value;
        public ReactiveProperty() { }
        public ReactiveProperty(T initial) { value = initial; }
    }

    // The library's named shorthand: its field is inherited.
    [Serializable]
    public class IntReactiveProperty : ReactiveProperty<int>
    {
        public IntReactiveProperty() { }
        public IntReactiveProperty(int initial) : base(initial) { }
    }

    [Serializable]
    public class ReactiveCollection<T>
    {
        public List<T> value = new List<T>();
    }

    // Not stored: the profile marks every member of this type as not serialised.
    public class ReactiveCommand<T> { }
}

namespace Game.Profiles
{
    using Game;
    using UniRx;

    [Serializable]
    public class LevelProfile
    {
        public ReactiveProperty<bool> Unlocked;
        public ReactiveProperty<int> Stars;
        [NonSerialized] public ReactiveProperty<float> Progress;

        public LevelProfile(bool unlocked)
        {
            Unlocked = new ReactiveProperty<bool>(unlocked);
            Stars = new ReactiveProperty<int>(0);
            Progress = new ReactiveProperty<float>(0f);
        }
    }

    [Serializable]
    public class BuildingProfile
    {
        public ReactiveProperty<bool> IsBought;
        public ReactiveProperty<int> RemainToBuy = new ReactiveProperty<int>();
        public ReactiveProperty<int> CrudeAmount = new ReactiveProperty<int>();
        public ReactiveProperty<int> ProductAmount = new ReactiveProperty<int>();

        public BuildingProfile(bool isBought) { IsBought = new ReactiveProperty<bool>(isBought); }
    }

    [Serializable]
    public class TutorialProfile
    {
        public int ToUploadCount;
        public bool IdBoughtFirstUpgrade;
        public bool IsFirstTravelComplete;
        public bool IsMoved;
        public bool IsFirstMowed;
        public bool IsFirstBoostersSpawned;
        public EMetaTutorStep MetaTutorStep;
    }

    [Serializable]
    public class AnaliticsProfile
    {
        public bool IsMowed;
        public bool IsMowedYellowGrass;
        public int UseUnloadCounter;
        public bool IsFirstOpenUpgrade;
        public bool IsFirstOpenMap;
        public bool IsFirstTravel;
        public bool IsBoughtFirstUpgrade;
        public bool IsFirstUsedUnload;
        public bool IsGetFirstFreeTrolley;
        public int GoodsSoldCounter;
        public int UseUpgradeCounter;
        public bool IsFirstRunApp;
        public int PaidTotalCents;
        public int StartedLevelNumber;
        public float LevelTimeSeconds;
    }

    [Serializable]
    public class OfferProfile
    {
        private List<EBoost> _boosts = new List<EBoost>();
        public ReactiveCollection<EBoost> Boosts = new ReactiveCollection<EBoost>();
        public ReactiveProperty<bool> NoAdsProduct;
        public ReactiveProperty<bool> FreeTrolleyProduct;
        public ReactiveProperty<bool> CyberOfferProduct;
        public List<EIapProduct> BoughtProducts;
        public HashSet<EBoost> Purchased = new HashSet<EBoost>();
        public bool NoAds;
        public bool FreeTrolley;
        public bool CyberOffer;

        public List<EBoost> StoredBoosts { get { return _boosts; } }
    }

    [Serializable]
    public struct SkinPurchasedPair
    {
        public ESkin Skin;
        public bool IsPurchased;
    }

    [Serializable]
    public class ShopProfile
    {
        [NonSerialized] public ReactiveCommand<ESkin> SkinPurchasedEvent = new ReactiveCommand<ESkin>();
        public readonly Dictionary<ESkin, bool> SkinPurchased = new Dictionary<ESkin, bool>();
        public ESkin TempSkin { get; set; }
        private List<SkinPurchasedPair> _skinsInfo = new List<SkinPurchasedPair>();

        public ShopProfile()
        {
            foreach (ESkin skin in Enum.GetValues(typeof(ESkin)))
                if (skin != ESkin.None) SkinPurchased[skin] = skin == ESkin.Default;
        }

        public List<SkinPurchasedPair> StoredSkinsInfo { get { return _skinsInfo; } }
    }

    [Serializable]
    public class GameProfile
    {
        public ReactiveProperty<int> LevelNumber = new ReactiveProperty<int>(1);
        public ReactiveProperty<int> MaxLevelReached = new ReactiveProperty<int>(1);
        public ReactiveProperty<long> SoftCurrency = new ReactiveProperty<long>(0);
        public IntReactiveProperty HardCurrency = new IntReactiveProperty(0);
        public List<ReactiveProperty<int>> IslandsProgress = new List<ReactiveProperty<int>>();
        public List<LevelProfile> Levels = new List<LevelProfile>();
        public Dictionary<EUpgrade, ReactiveProperty<int>> Upgrades = new Dictionary<EUpgrade, ReactiveProperty<int>>();
        public TutorialProfile Tutorial = new TutorialProfile();
        public AnaliticsProfile Analitics = new AnaliticsProfile();
        public ReactiveProperty<int> UpgradeCycle = new ReactiveProperty<int>(0);
        public ReactiveProperty<ESkin> UsedSkin = new ReactiveProperty<ESkin>(ESkin.None);
        public OfferProfile Offer = new OfferProfile();
        public ShopProfile Shop = new ShopProfile();
        public EAvatar StartAvatar { get; set; }
        public ReactiveProperty<EAvatar> AcitveAvatar = new ReactiveProperty<EAvatar>(EAvatar.Driver);
        public Dictionary<EBuilding, BuildingProfile> Buildings = new Dictionary<EBuilding, BuildingProfile>();
        public Dictionary<EGoods, ReactiveProperty<int>> MarketContent = new Dictionary<EGoods, ReactiveProperty<int>>();
        public Dictionary<EGoods, int> FarmerBackpackContent = new Dictionary<EGoods, int>();
        public Dictionary<EGrass, int> SpawnedHays = new Dictionary<EGrass, int>();
        public int SavedLevel { get; set; }
        public ReactiveProperty<int> WorldNumber = new ReactiveProperty<int>(1);
        [NonSerialized] public ReactiveCommand<object> ProgressReset = new ReactiveCommand<object>();

        public GameProfile()
        {
            StartAvatar = EAvatar.Driver;
            SavedLevel = -1;
        }
    }
}

// The oldest form: stars per island instead of level entries, the boost set and plain offer
// flags, no tutorial part.
namespace Game.Profiles.Old
{
    using Game;
    using UniRx;

    [Serializable]
    public class OfferProfile
    {
        public HashSet<EBoost> Purchased = new HashSet<EBoost>();
        public bool NoAds;
        public bool FreeTrolley;
        public bool CyberOffer;
    }

    [Serializable]
    public class GameProfile
    {
        public ReactiveProperty<int> LevelNumber = new ReactiveProperty<int>(1);
        public ReactiveProperty<int> MaxLevelReached = new ReactiveProperty<int>(1);
        public ReactiveProperty<long> SoftCurrency = new ReactiveProperty<long>(0);
        public ReactiveProperty<int> HardCurrency = new ReactiveProperty<int>(0);
        public List<ReactiveProperty<int>> IslandsProgress = new List<ReactiveProperty<int>>();
        public Dictionary<EUpgrade, ReactiveProperty<int>> Upgrades = new Dictionary<EUpgrade, ReactiveProperty<int>>();
        public ReactiveProperty<int> UpgradeCycle = new ReactiveProperty<int>(0);
        public OfferProfile Offer = new OfferProfile();
        public EAvatar StartAvatar;
    }
}

// Files the reader must refuse.
namespace Broken
{
    using Game.Profiles;

    [Serializable]
    public class Payload
    {
        public string Command = "rm -rf /";
    }

    // A profile whose tutorial member holds a class nobody listed.
    [Serializable]
    public class GameProfile
    {
        public UniRx.ReactiveProperty<int> LevelNumber = new UniRx.ReactiveProperty<int>(4);
        public object Tutorial = new Payload();
    }

}

namespace Game.Profiles.SelfHeld
{
    [Serializable]
    public class GameProfile
    {
        public UniRx.ReactiveProperty<int> LevelNumber = new UniRx.ReactiveProperty<int>(4);
        public object Offer;
        public GameProfile() { Offer = this; }
    }
}

public static class LegacySaveFixtures
{
    static void Write(string folder, string name, object graph)
    {
        string path = Path.Combine(folder, name);
        using (var stream = new FileStream(path, FileMode.Create))
            new BinaryFormatter().Serialize(stream, graph);
        Console.WriteLine("{0}: {1} bytes", name, new FileInfo(path).Length);
    }

    static Game.Profiles.GameProfile Full()
    {
        var p = new Game.Profiles.GameProfile();
        p.LevelNumber.value = 13;
        p.MaxLevelReached.value = 14;
        p.SoftCurrency.value = 5000000000L;
        p.HardCurrency.value = 275;
        p.IslandsProgress.Add(new UniRx.ReactiveProperty<int>(1));
        p.Levels.Add(null);
        for (int i = 1; i <= 10; ++i)
        {
            var level = new Game.Profiles.LevelProfile(i <= 3);
            level.Stars.value = i <= 3 ? 4 - i : 0;
            p.Levels.Add(level);
        }
        p.Upgrades[Game.EUpgrade.SawCount] = new UniRx.ReactiveProperty<int>(3);
        p.Upgrades[Game.EUpgrade.TrunkSize] = new UniRx.ReactiveProperty<int>(7);
        p.Upgrades[Game.EUpgrade.HayloftCapacity] = new UniRx.ReactiveProperty<int>(2);
        var t = p.Tutorial;
        t.ToUploadCount = 4;
        t.IdBoughtFirstUpgrade = true;
        t.IsFirstTravelComplete = true;
        t.IsMoved = true;
        t.IsFirstMowed = true;
        t.IsFirstBoostersSpawned = false;
        t.MetaTutorStep = Game.EMetaTutorStep.SellEgg;
        var a = p.Analitics;
        a.IsMowed = true;
        a.IsMowedYellowGrass = true;
        a.UseUnloadCounter = 21;
        a.IsFirstOpenUpgrade = true;
        a.IsFirstOpenMap = false;
        a.IsFirstTravel = true;
        a.IsBoughtFirstUpgrade = true;
        a.IsFirstUsedUnload = true;
        a.IsGetFirstFreeTrolley = true;
        a.GoodsSoldCounter = 9;
        a.UseUpgradeCounter = 17;
        a.IsFirstRunApp = true;
        a.PaidTotalCents = 499;
        a.StartedLevelNumber = 12;
        a.LevelTimeSeconds = 93.25f;
        p.UpgradeCycle.value = 2;
        p.UsedSkin.value = Game.ESkin.Skin02;
        var o = p.Offer;
        o.StoredBoosts.Add(Game.EBoost.BladeSize);
        o.StoredBoosts.Add(Game.EBoost.GatherArea);
        o.Boosts.value.Add(Game.EBoost.BladeSize);
        o.Boosts.value.Add(Game.EBoost.GatherArea);
        o.NoAdsProduct = new UniRx.ReactiveProperty<bool>(true);
        o.FreeTrolleyProduct = new UniRx.ReactiveProperty<bool>(false);
        o.CyberOfferProduct = new UniRx.ReactiveProperty<bool>(true);
        o.BoughtProducts = new List<Game.EIapProduct> { Game.EIapProduct.NoAds, Game.EIapProduct.ShopCyberOffer };
        o.Purchased.Add(Game.EBoost.MaxDamage);
        o.NoAds = true;
        o.FreeTrolley = false;
        o.CyberOffer = true;
        var s = p.Shop;
        s.SkinPurchased[Game.ESkin.Skin02] = true;
        s.SkinPurchased[Game.ESkin.Cybertrack] = true;
        s.TempSkin = Game.ESkin.Skin04;
        s.StoredSkinsInfo.Add(new Game.Profiles.SkinPurchasedPair { Skin = Game.ESkin.Default, IsPurchased = true });
        s.StoredSkinsInfo.Add(new Game.Profiles.SkinPurchasedPair { Skin = Game.ESkin.Skin02, IsPurchased = true });
        p.StartAvatar = Game.EAvatar.Mower;
        p.AcitveAvatar.value = Game.EAvatar.Farmer;
        var henhouse = new Game.Profiles.BuildingProfile(true);
        henhouse.RemainToBuy.value = 0;
        henhouse.CrudeAmount.value = 6;
        henhouse.ProductAmount.value = 2;
        p.Buildings[Game.EBuilding.Henhouse] = henhouse;
        var barn = new Game.Profiles.BuildingProfile(false);
        barn.RemainToBuy.value = 1500;
        p.Buildings[Game.EBuilding.Barn] = barn;
        p.MarketContent[Game.EGoods.Egg] = new UniRx.ReactiveProperty<int>(5);
        p.MarketContent[Game.EGoods.Milk] = new UniRx.ReactiveProperty<int>(0);
        p.FarmerBackpackContent[Game.EGoods.Hay] = 8;
        p.FarmerBackpackContent[Game.EGoods.Egg] = 1;
        p.SpawnedHays[Game.EGrass.Green] = 40;
        p.SpawnedHays[Game.EGrass.Yellow] = 3;
        p.SavedLevel = 13;
        p.WorldNumber.value = 2;
        return p;
    }

    static Game.Profiles.Old.GameProfile Oldest(bool noAds)
    {
        var p = new Game.Profiles.Old.GameProfile();
        p.LevelNumber.value = 3;
        p.MaxLevelReached.value = 3;
        p.SoftCurrency.value = 1200;
        p.HardCurrency.value = 15;
        foreach (int stars in new[] { 3, 2, 0 })
            p.IslandsProgress.Add(new UniRx.ReactiveProperty<int>(stars));
        p.Upgrades[Game.EUpgrade.SawCount] = new UniRx.ReactiveProperty<int>(2);
        p.Offer.Purchased.Add(Game.EBoost.EndlessTrunk);
        p.Offer.NoAds = noAds;
        p.StartAvatar = Game.EAvatar.None;
        return p;
    }

    static void Read(string path)
    {
        using (var stream = File.OpenRead(path))
        {
            object graph = new BinaryFormatter().Deserialize(stream);
            var p = graph as Game.Profiles.GameProfile;
            if (p == null) { Console.WriteLine("root: {0}", graph.GetType().FullName); return; }
            Console.WriteLine("LevelNumber {0} MaxLevelReached {1} SoftCurrency {2} HardCurrency {3} WorldNumber {4}",
                p.LevelNumber.value, p.MaxLevelReached.value, p.SoftCurrency.value, p.HardCurrency.value, p.WorldNumber.value);
            Console.WriteLine("Levels {0} Upgrades {1} Buildings {2} MarketContent {3} Backpack {4} SpawnedHays {5}",
                p.Levels.Count, p.Upgrades.Count, p.Buildings.Count, p.MarketContent.Count, p.FarmerBackpackContent.Count,
                p.SpawnedHays.Count);
            Console.WriteLine("StartAvatar {0} AcitveAvatar {1} UsedSkin {2} SavedLevel {3} TempSkin {4} Boosts {5} Skins {6}",
                p.StartAvatar, p.AcitveAvatar.value, p.UsedSkin.value, p.SavedLevel, p.Shop.TempSkin,
                p.Offer.Boosts.value.Count, p.Shop.SkinPurchased.Count);
        }
    }

    public static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "--read") { Read(args[1]); return 0; }
        if (args.Length != 1) { Console.Error.WriteLine("usage: legacy-save.exe OUTPUT_FOLDER | --read FILE"); return 2; }
        string folder = args[0];
        Directory.CreateDirectory(folder);
        Write(folder, "full.dat", Full());
        Write(folder, "new.dat", new Game.Profiles.GameProfile());
        Write(folder, "oldest.dat", Oldest(false));
        Write(folder, "oldest-noads.dat", Oldest(true));
        Write(folder, "unlisted-class.dat", new Broken.GameProfile());
        Write(folder, "another-root.dat", new Game.Profiles.LevelProfile(true));
        Write(folder, "self-reference.dat", new Game.Profiles.SelfHeld.GameProfile());
        return 0;
    }
}
